#include "quotes/quote_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/quote_test_lines.h"

namespace {

struct RecordingWindow : DetailWindowListener {
    void UpdateFromSeries(const MinuteSeries& series, int flag) override {
        calls.push_back({series.current, flag});
    }
    struct Call {
        int current;
        int flag;
    };
    std::vector<Call> calls;
};

struct RecordingMainWindow : QuoteListener {
    void OnQuoteStored(const std::string& code, const MinuteSeries& series) override {
        codes.push_back(code);
        prices.push_back(series.slots[static_cast<std::size_t>(series.current)].price);
    }
    void OnPollStatus(const std::string& text) override { statuses.push_back(text); }
    std::vector<std::string> codes;
    std::vector<double> prices;
    std::vector<std::string> statuses;
};

}  // namespace

TEST(QuoteManagerTest, LinesLandInTheSlotOfTheirTradingMinute) {
    struct Case {
        const char* stamp;
        const char* slot;
    };
    const Case cases[] = {{"09:25:03", "09:30"}, {"11:31:00", "11:30"}, {"12:10:00", "11:30"},
                          {"13:00:05", "13:00"}, {"15:02:11", "15:00"}, {"10:15:59", "10:15"}};
    for (const Case& c : cases) {
        QuoteManager quotes;
        ASSERT_TRUE(quotes.Follow("sh600000", nullptr));
        quotes.Dispatch(QuoteLine("sh600000", c.stamp, 10.5) + "\r\n");
        const auto series = quotes.SeriesOf("sh600000");
        ASSERT_TRUE(series.has_value());
        const StockQuote& stored = series->slots[static_cast<std::size_t>(series->current)];
        EXPECT_EQ(stored.code, c.slot) << c.stamp;
        EXPECT_DOUBLE_EQ(stored.price, 10.5) << c.stamp;
        EXPECT_EQ(stored.time, c.stamp);
        // The trading day is the quote's, whatever the machine's date.
        EXPECT_EQ(series->date, "2026-12-16");
    }
}

TEST(QuoteManagerTest, SlotsAreLabelledByTradingMinute) {
    MinuteSeries series;
    series.EnsureSlots();
    ASSERT_EQ(series.slots.size(), 250u);
    EXPECT_EQ(series.slots[0].code, "09:30");
    EXPECT_EQ(series.slots[120].code, "11:30");
    EXPECT_EQ(series.slots[121].code, "13:00");
    EXPECT_EQ(series.slots[241].code, "15:00");
    EXPECT_EQ(series.slots[242].code, "");
    EXPECT_FALSE(series.Store("", QuoteLine("sh600000", "12:00:00", 1)));
    EXPECT_FALSE(series.Store("12:00", QuoteLine("sh600000", "12:00:00", 1)));
}

TEST(QuoteManagerTest, DispatchStoresFollowedCodesAndTellsTheirWindows) {
    QuoteManager quotes;
    RecordingWindow window;
    RecordingMainWindow main;
    quotes.SetQuoteListener(&main);
    ASSERT_TRUE(quotes.Follow("sh600000", &window));
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0].flag, 1);

    // Two lines of one minute: the later one stays, the slot counts both.
    // Unfollowed codes, the refusal line and lines without "=" or ":" are skipped.
    quotes.Dispatch(QuoteLine("sh600000", "10:15:01", 10.1) + "\n" +
                    QuoteLine("sz000001", "10:15:01", 9) + "\nvar hq_str_sys_auth=\"FAILED\";\n" +
                    "garbage\n" + QuoteLine("sh600000", "10:15:40", 10.2) + "\r\n");
    const auto series = quotes.SeriesOf("sh600000");
    ASSERT_TRUE(series.has_value());
    const StockQuote& stored = series->slots[static_cast<std::size_t>(series->current)];
    EXPECT_EQ(stored.code, "10:15");
    EXPECT_DOUBLE_EQ(stored.price, 10.2);
    EXPECT_EQ(stored.updateCount, 2);
    EXPECT_EQ(main.codes, (std::vector<std::string>{"sh600000", "sh600000"}));
    EXPECT_EQ(main.prices, (std::vector<double>{10.1, 10.2}));
    ASSERT_EQ(window.calls.size(), 3u);
    EXPECT_EQ(window.calls[2].flag, 0);
    EXPECT_EQ(window.calls[2].current, 45);

    // A detached window hears nothing more; the code the list polls too
    // stays followed.
    ASSERT_TRUE(quotes.Follow("sh600000", nullptr));
    quotes.Detach(&window);
    quotes.SetQuoteListener(nullptr);
    quotes.Dispatch(QuoteLine("sh600000", "10:16:00", 10.3));
    EXPECT_EQ(window.calls.size(), 3u);
    EXPECT_EQ(main.codes.size(), 2u);
    EXPECT_EQ(quotes.SeriesOf("sh600000")->current, 46);
}

TEST(QuoteManagerTest, FindDetailWindowTakesTheCodeOfAnEntry) {
    QuoteManager quotes;
    RecordingWindow first, second;
    quotes.Follow("sh600000", &first);
    // A second window of the same code takes a slot of its own.
    quotes.Follow("sh600000", &second);
    quotes.Follow("sz000001", nullptr);
    EXPECT_EQ(quotes.FindDetailWindow("sh600000#name#9.50#11.00#"), &first);
    EXPECT_EQ(quotes.FindDetailWindow("sh600000"), &first);
    EXPECT_EQ(quotes.FindDetailWindow("sz000001#name"), nullptr);
    EXPECT_EQ(quotes.FindDetailWindow("#sh600000"), nullptr);
    quotes.Detach(&first);
    EXPECT_EQ(quotes.FindDetailWindow("sh600000"), &second);
    quotes.Detach(&second);
    EXPECT_EQ(quotes.FindDetailWindow("sh600000"), nullptr);
    // The list's slot without a window takes the next window of its code.
    RecordingWindow third;
    quotes.Follow("sz000001", &third);
    EXPECT_EQ(quotes.FindDetailWindow("sz000001"), &third);
    EXPECT_EQ(quotes.PollList(), (std::vector<std::string>{"sz000001"}));
}

// A slot that no window follows and no list polls is free again, so a window
// that browses through many codes never uses the table up.
TEST(QuoteManagerTest, ASlotIsFreeOnceNoWindowFollowsAndNoListPolls) {
    QuoteManager quotes;
    quotes.AppendToPollList("sh600000");  // a watchlist row at start
    ASSERT_TRUE(quotes.Follow("sh600000", nullptr));
    RecordingWindow window;
    ASSERT_TRUE(quotes.Follow("sh600000", &window));
    quotes.Dispatch(QuoteLine("sh600000", "10:15:01", 10.1));
    for (int i = 0; i < 150; ++i) {
        quotes.Detach(&window);
        ASSERT_TRUE(quotes.Follow("sz" + std::to_string(100000 + i), &window)) << i;
    }
    // The row's code stays with its series; the codes browsed past are gone.
    EXPECT_EQ(quotes.PollList(), (std::vector<std::string>{"sh600000", "sz100149"}));
    EXPECT_EQ(quotes.SeriesOf("sh600000")->current, 45);
    EXPECT_FALSE(quotes.SeriesOf("sz100148").has_value());
    ASSERT_TRUE(quotes.Follow("sh601988", nullptr));
    EXPECT_EQ(quotes.TakePollRequest(), (std::vector<std::string>{"sh601988"}));

    // A deleted row whose code a window still follows stays polled, once.
    quotes.AppendToPollList("sz100149");
    quotes.RemoveFromPollList("sz100149");
    EXPECT_EQ(quotes.PollList(), (std::vector<std::string>{"sh600000", "sz100149", "sh601988"}));
    quotes.Detach(&window);
    EXPECT_EQ(quotes.PollList(), (std::vector<std::string>{"sh600000", "sh601988"}));
    EXPECT_FALSE(quotes.SeriesOf("sz100149").has_value());

    // A deleted row with no window frees its slot at once: the table fills
    // with new codes after as many deletes as it has slots.
    for (int i = 0; i < QuoteManager::kSlotCount; ++i) {
        const std::string code = "sz" + std::to_string(200000 + i);
        ASSERT_TRUE(quotes.Follow(code, nullptr)) << i;
        quotes.RemoveFromPollList(code);
    }
    EXPECT_EQ(quotes.PollList(), (std::vector<std::string>{"sh600000", "sh601988"}));
}

TEST(QuoteManagerTest, FollowOfANewCodeSelectsItAndWakesThePoll) {
    QuoteManager quotes;
    quotes.AppendToPollList("sh000001");
    quotes.AppendToPollList("sh600000");
    quotes.AppendToPollList("sh600000");  // rows at start are appended as they are
    quotes.Follow("sh000001", nullptr);
    quotes.Follow("sh600000", nullptr);
    EXPECT_FALSE(quotes.WakeRequested());
    EXPECT_EQ(quotes.PollSelection(), "");

    ASSERT_TRUE(quotes.Follow("sz000002", nullptr));
    EXPECT_TRUE(quotes.WakeRequested());
    EXPECT_EQ(quotes.PollSelection(), "sz000002");
    EXPECT_EQ(quotes.TakePollRequest(), (std::vector<std::string>{"sz000002"}));
    EXPECT_EQ(quotes.PollSelection(), "");
    EXPECT_EQ(quotes.TakePollRequest(),
              (std::vector<std::string>{"sh000001", "sh600000", "sh600000", "sz000002"}));
}

TEST(QuoteManagerTest, MalformedCodesStayInTheListButOutOfTheRequest) {
    QuoteManager quotes;
    for (const char* code : {"SH600000", "sh600000", "sh60000x", "sz000001"})
        quotes.AppendToPollList(code);
    EXPECT_EQ(quotes.TakePollRequest(), (std::vector<std::string>{"sh600000", "sz000001"}));
    EXPECT_EQ(quotes.PollList().size(), 4u);
    ASSERT_TRUE(quotes.Follow("sh60000y", nullptr));
    EXPECT_TRUE(quotes.TakePollRequest().empty());
}

TEST(QuoteManagerTest, RemovingACodeKeepsTheMarkOfAnother) {
    QuoteManager quotes;
    quotes.AppendToPollList("sh600000");
    quotes.AppendToPollList("sz000001");
    quotes.AppendToPollList("sh600000");
    quotes.Follow("sz000002", nullptr);
    quotes.RemoveFromPollList("sh600000");
    EXPECT_EQ(quotes.PollList(), (std::vector<std::string>{"sz000001", "sz000002"}));
    EXPECT_EQ(quotes.PollSelection(), "sz000002");
    quotes.RemoveFromPollList("sz000002");
    EXPECT_EQ(quotes.PollSelection(), "");
}

TEST(QuoteManagerTest, AHundredCodesFillTheTable) {
    QuoteManager quotes;
    EXPECT_FALSE(quotes.Follow("", nullptr));
    for (int i = 0; i < QuoteManager::kSlotCount; ++i)
        ASSERT_TRUE(quotes.Follow("sz" + std::to_string(100000 + i), nullptr));
    EXPECT_FALSE(quotes.Follow("sh600000", nullptr));
    EXPECT_FALSE(quotes.SeriesOf("sh600000").has_value());
    // A followed code without a window still takes one, and the list's
    // second follow of a code takes no second slot.
    RecordingWindow window;
    EXPECT_TRUE(quotes.Follow("sz100000", &window));
    EXPECT_TRUE(quotes.Follow("sz100000", nullptr));
    EXPECT_EQ(quotes.PollList().size(), 100u);
    EXPECT_FALSE(quotes.Follow("sh600000", &window));
}
