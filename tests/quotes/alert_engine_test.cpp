// The alert engine with the watchlist's rules (the entry's price limits, then
// the code's change limits): what reaches the output at each quote, and which
// firings are onsets.
#include "quotes/alert_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quotes/change_alerts.h"
#include "quotes/price_alert.h"
#include "tests/support/temp_folder.h"

namespace {

class Recorder : public AlertOutput {
public:
    void Fire(const AlertFiring& firing) override { firings.push_back(firing); }
    // "U! R": each firing's kind (L, U, R, F), "!" for an onset.
    std::string Take() {
        std::string text;
        for (const AlertFiring& firing : firings) {
            if (!text.empty()) text += " ";
            text += "?LURF"[static_cast<int>(firing.event.kind)];
            if (firing.onset) text += "!";
        }
        firings.clear();
        return text;
    }
    std::vector<AlertFiring> firings;
};

// An engine with the watchlist's two rules; sh600000 has the change limits
// +5 % and -3 %.
class AlertEngineTest : public ::testing::Test {
protected:
    AlertEngineTest() : changes(folder / "gplist_change.ini") {
        changes.Set("sh600000", {5, 3});
        engine.AddRule(std::make_unique<PriceLimitRule>());
        engine.AddRule(std::make_unique<ChangeLimitRule>(changes));
    }

    void Apply(const std::string& entry, double price) {
        StockQuote quote;
        quote.prevClose = 10;
        quote.price = price;
        quote.high = price;
        engine.Apply(entry, "sh600000", quote);
    }
    std::string At(const std::string& entry, double price) {
        Apply(entry, price);
        return output.Take();
    }

    TempFolder folder;
    ChangeAlerts changes;
    Recorder output;
    AlertEngine engine{output};
};

// Each rule tells its onset once and fires at every quote while the row stays
// at its limit (the popup comes back); leaving a limit, or reaching the rule's
// other one, makes the next firing an onset again. One rule's onset does not
// depend on another's.
TEST_F(AlertEngineTest, EachRuleStartsOncePerOnsetAndFiresWhileAtItsLimit) {
    const std::string entry = "sh600000#a#9.00#11.00#";
    const struct {
        double price;
        const char* fired;
    } steps[] = {
        {10.00, ""},    {10.60, "R!"},   {10.70, "R"}, {11.00, "U! R"}, {11.20, "U R"},
        {10.80, "R"},   {11.10, "U! R"}, {10.20, ""},  {10.60, "R!"},   {9.60, "F!"},
        {8.90, "L! F"}, {8.80, "L F"},   {10.00, ""},
    };
    for (const auto& step : steps) EXPECT_EQ(At(entry, step.price), step.fired) << step.price;
}

TEST_F(AlertEngineTest, AFiringTellsTheRowTheQuoteAndTheLimitReached) {
    const std::string entry = "sh600000#a#9.00#11.00#";
    Apply(entry, 11.2);
    ASSERT_EQ(output.firings.size(), 2u);
    const AlertEvent& upper = output.firings[0].event;
    EXPECT_EQ(upper.entry, entry);
    EXPECT_EQ(upper.code, "sh600000");
    EXPECT_EQ(upper.name, "a");
    EXPECT_DOUBLE_EQ(upper.price, 11.2);
    EXPECT_NEAR(upper.changePercent, 12, 1e-9);
    EXPECT_EQ(upper.kind, AlertKind::kUpper);
    EXPECT_DOUBLE_EQ(upper.limit, 11);
    EXPECT_EQ(output.firings[1].event.kind, AlertKind::kRise);
    EXPECT_DOUBLE_EQ(output.firings[1].event.limit, 5);
}

// Rows are apart: a second row of the code, or the row with new limits (a new
// entry), starts on its own; a row without limits of either kind never fires.
TEST_F(AlertEngineTest, EachEntryHasOnsetsOfItsOwn) {
    EXPECT_EQ(At("sh600000#a#0.00#11.00#", 11.2), "U! R!");
    EXPECT_EQ(At("sh600000#a#0.00#11.00#", 11.2), "U R");
    EXPECT_EQ(At("sh600000#a#0.00#11.10#", 11.2), "U! R!");
    EXPECT_EQ(At("sh600000#a#0.00#11.00#", 11.2), "U R");
    changes.Set("sh600000", {});
    EXPECT_EQ(At("sh600000#a", 11.2), "");
    EXPECT_EQ(At("sh600000#a#0.00#0.00#", 2), "");
}

}  // namespace
