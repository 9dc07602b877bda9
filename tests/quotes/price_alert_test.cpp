/*
 * Runs price alerts from a service's answer to the popup decision, without a window. Each cycle
 * dispatches an answer to the quote manager, which reports stored quotes to the listener; the
 * listener updates the matching rows and lets the alert engine check their limits. A firing comes
 * back through Fire(), which leaves a pending alert that is placed once the whole answer has been
 * handled. Everything happens inside one call, so a test can check the placement directly. The
 * limits travel in the row's entry text, as code, name, lower and upper limit separated by "#".
 * The last test drives the alert table alone.
 */
#include "quotes/price_alert.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/gbk_text.h"
#include "quote_list/quote_row_update.h"
#include "quotes/quote_manager.h"
#include "tests/support/quote_test_lines.h"

namespace {

// The main window's side of a quote, done at once (the window posts it to its
// GUI thread first): the rows of the code are updated and their price limits
// applied; a firing raises the popup's pending alert.
class AlertingRows : public QuoteListener, public AlertOutput {
public:
    AlertingRows() {
        quotes.SetQuoteListener(this);
        engine.AddRule(std::make_unique<PriceLimitRule>());
    }
    // Unregisters while the quotes member still exists, since members are destroyed only after
    // this body has run.
    ~AlertingRows() override { quotes.SetQuoteListener(nullptr); }

    // The first eight characters of an entry are its code. The name cell takes the whole entry
    // because the limits are part of it, and the code must be followed or Dispatch() would skip
    // its lines.
    void AddRow(const std::string& entry) {
        const int row = rows.AppendRow();
        rows.SetText(row, kColCode, entry.substr(0, 8));
        rows.SetText(row, kColName, entry);
        quotes.Follow(entry.substr(0, 8), nullptr);
    }
    // One poll cycle's answer; returns what the alert timer then shows.
    PriceAlerts::Placement Cycle(const std::string& answer) {
        // Cleared first, so a firing from an earlier cycle cannot make a quiet one look like an
        // alert.
        alertRaised = false;
        quotes.Dispatch(answer);
        return alertRaised ? alerts.PlacePending(0) : PriceAlerts::Placement{};
    }

    void OnQuoteStored(const std::string& code, const MinuteSeries& series) override {
        // series.current is the slot of the quote just stored. Passing the engine makes the row
        // update check the limits as well.
        UpdateQuoteRows(rows, code, series.slots[static_cast<std::size_t>(series.current)],
                        &engine);
    }
    void OnPollStatus(const std::string&) override {}
    void Fire(const AlertFiring& firing) override {
        alerts.Raise(firing.event.entry);
        alertRaised = true;
    }

    QuoteManager quotes;
    QuoteRowTable rows{kWatchlistColumns};
    PriceAlerts alerts;
    AlertEngine engine{*this};
    bool alertRaised = false;
};

}  // namespace

TEST(PriceAlertTest, LimitsFireAtTheirValueAndNotWhenOff) {
    struct Case {
        const char* entry;
        double price;
        double high;
        bool fires;
    };
    // In the sixth case a price of 99 lies above both limits, yet nothing fires: the negative
    // lower limit is not reached and an upper limit of 0.00 is off.
    const Case cases[] = {
        {"sh600000#n#10.00#11.00#", 10.00, 10.5, true},   // lower reached exactly
        {"sh600000#n#10.00#11.00#", 11.00, 11.0, true},   // upper reached exactly
        {"sh600000#n#10.00#11.00#", 10.01, 10.5, false},  // between the limits
        {"sh600000#n#0.00#0.00#", 0.01, 10.5, false},     // limits of 0.00 are off
        {"sh600000#n##11.00#", 0.01, 10.5, false},        // an empty lower limit is off
        {"sh600000#n#-1.00#0.00#", 99, 99, false},
        {"sh600000#n", 0.01, 10.5, false},            // limits dropped
        {"sh600000#n#10.00#11.00#", 9.00, 0, false},  // no data yet today: no alert
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " at " + std::to_string(c.price));
        // A new window for each case, so no alert recorded by an earlier case can turn a kRecord
        // into a kRaise.
        AlertingRows window;
        window.AddRow(c.entry);
        const PriceAlerts::Placement shown =
            window.Cycle(QuoteLine("sh600000", "10:00:00", c.price, c.high));
        EXPECT_EQ(shown.kind,
                  c.fires ? PriceAlerts::Placement::kRecord : PriceAlerts::Placement::kNone);
        if (c.fires) {
            EXPECT_EQ(shown.entry, c.entry);
        }
    }
}

TEST(PriceAlertTest, AStockWithoutDataKeepsItsCells) {
    AlertingRows window;
    window.AddRow("sh600000#n#10.00#11.00#");
    window.AddRow("SH600000#n");
    // A day's high of 0 marks a stock without data today, so the price of 9.0 is neither shown nor
    // checked.
    window.Cycle(QuoteLine("sh600000", "10:00:00", 9.0, 0));
    EXPECT_EQ(window.rows.Text(0, kColPrice), "");
    EXPECT_EQ(window.rows.Text(0, kColHigh), "");

    // Rows match the code in any letter case; an index gets no average price.
    window.AddRow("sh000001#" + Gbk("上证指数"));
    window.Cycle(QuoteLine("sh600000", "10:00:00", 10.5) + "\n" +
                 QuoteLine("sh000001", "10:00:00", 10.5));
    // Row 1 was added as SH600000 and must show the same cells as row 0. The change is in percent:
    // (10.50 - 10.00) / 10.00 gives 5.00.
    for (const int row : {0, 1}) {
        EXPECT_EQ(window.rows.Text(row, kColPrice), "10.50");
        EXPECT_EQ(window.rows.Text(row, kColChange), "5.00");
        EXPECT_EQ(window.rows.Text(row, kColPrevClose), "10.00");
        EXPECT_EQ(window.rows.Text(row, kColHigh), "11.00");
        EXPECT_EQ(window.rows.Text(row, kColLow), "9.50");
        EXPECT_EQ(window.rows.Text(row, kColAverage), "10.10");
    }
    EXPECT_EQ(window.rows.Text(2, kColPrice), "10.50");
    EXPECT_EQ(window.rows.Text(2, kColAverage), "");
}

TEST(PriceAlertTest, OfTwoStocksInOneAnswerTheLaterIsShown) {
    AlertingRows window;
    window.AddRow("sh600000#a#10.00#0.00#");
    window.AddRow("sz000001#b#0.00#10.00#");
    // Both limits are reached: 9 is below the lower limit of 10.00 and 10.5 is above the upper
    // limit of 10.00. The second firing replaces the pending alert of the first before Cycle()
    // places it, so only one table slot is taken.
    const PriceAlerts::Placement shown = window.Cycle(QuoteLine("sh600000", "10:00:00", 9) + "\n" +
                                                      QuoteLine("sz000001", "10:00:00", 10.5));
    EXPECT_EQ(shown.kind, PriceAlerts::Placement::kRecord);
    EXPECT_EQ(shown.entry, "sz000001#b#0.00#10.00#");
    EXPECT_EQ(window.alerts.EntryAt(0), "sz000001#b#0.00#10.00#");
    EXPECT_EQ(window.alerts.EntryAt(1), "");
}

TEST(PriceAlertTest, AClosedPopupOpensAgainOnTheNextCycle) {
    AlertingRows window;
    const std::string entry = "sh600000#a#10.00#0.00#";
    window.AddRow(entry);
    const std::string beyond = QuoteLine("sh600000", "10:00:00", 9);
    const PriceAlerts::Placement first = window.Cycle(beyond);
    EXPECT_EQ(first.kind, PriceAlerts::Placement::kRecord);
    // The entry is still in the table, so the same alert raises its existing popup instead of
    // recording a second one.
    EXPECT_EQ(window.Cycle(beyond).kind, PriceAlerts::Placement::kRaise);

    // Closing returns the slots it released; the next cycle beyond the limit can then record the
    // entry afresh in the same slot.
    EXPECT_EQ(window.alerts.PopupClosed(entry), std::vector<int>{first.slot});
    EXPECT_EQ(window.alerts.EntryAt(first.slot), "");
    EXPECT_EQ(window.alerts.ShownAt(first.slot), 0);
    const PriceAlerts::Placement again = window.Cycle(beyond);
    EXPECT_EQ(again.kind, PriceAlerts::Placement::kRecord);
    EXPECT_EQ(again.slot, first.slot);
}

TEST(PriceAlertTest, AFullTableStillShowsTheAlert) {
    PriceAlerts alerts;
    for (int i = 0; i < PriceAlerts::kTableSize; ++i) {
        // The number at the end makes each entry different; a repeated entry would find its
        // existing slot instead of filling a new one.
        alerts.Raise("sh600000#n#0.00#0.50#" + std::to_string(i));
        ASSERT_EQ(alerts.PlacePending(100 + i).slot, i);
    }
    // The value given to PlacePending() is kept with the slot: slot 7 was placed with 100 + 7.
    EXPECT_EQ(alerts.ShownAt(7), 107);
    alerts.Raise("sz000001#n#0.00#0.50#");
    const PriceAlerts::Placement shown = alerts.PlacePending(0);
    // With no slot left the placement still carries the entry, so the alert can be shown although
    // the table does not remember it.
    EXPECT_EQ(shown.kind, PriceAlerts::Placement::kUnrecorded);
    EXPECT_EQ(shown.entry, "sz000001#n#0.00#0.50#");
}
