// Today's bar following the live quote, for each period.
#include "kline/kline_live.h"

#include <gtest/gtest.h>

namespace {

const TodayQuote kQuote{10.20, 10.80, 10.10, 10.60, 10.00, 5000, 52000};

std::vector<KlineBar> Days(const std::string& lastDate, double lastOpen = 9.9) {
    return {{"2026-12-14", 9.5, 10.1, 9.4, 10.0, 1000, 10000},
            {lastDate, lastOpen, 10.05, 9.8, 10.0, 2000, 20000}};
}

}  // namespace

TEST(LiveBarsTest, TodaysDailyBarTakesTheQuote) {
    struct Case {
        const char* what;
        std::vector<KlineBar> bars;
        std::size_t count;  // bars after following
        bool changed;
    };
    const Case cases[] = {
        // The loaded bar of today becomes the quote's day.
        {"today's bar", Days("2026-12-16"), 2, true},
        // Yesterday's close is the quote's previous close: today starts.
        {"yesterday's bar", Days("2026-12-15"), 3, true},
        // A market played on another date: today's bar by its open.
        {"another calendar",
         {{"2027-03-01", 9.5, 10.1, 9.4, 10.0, 1, 1}, {"2027-03-02", 10.2, 10.3, 10.1, 10.2, 2, 2}},
         2,
         true},
        // A bar that neither is today's nor continues to it stays.
        {"an older gap", {{"2026-12-10", 9.5, 10.1, 9.4, 9.7, 1, 1}}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveBars live;
        live.Reset(c.bars, KlinePeriod::Day, PriceAdjust::Forward);
        EXPECT_EQ(live.Follow(kQuote, "2026-12-16"), c.changed);
        ASSERT_EQ(live.Bars().size(), c.count);
        if (!c.changed) continue;
        const KlineBar& today = live.Bars().back();
        EXPECT_EQ(today.open, 10.20);
        EXPECT_EQ(today.high, 10.80);
        EXPECT_EQ(today.close, 10.60);
        EXPECT_EQ(today.volume, 5000);
        // The next quote moves the same bar.
        TodayQuote later = kQuote;
        later.price = 10.70;
        later.volume = 6000;
        EXPECT_TRUE(live.Follow(later, "2026-12-16"));
        ASSERT_EQ(live.Bars().size(), c.count);
        EXPECT_EQ(live.Bars().back().close, 10.70);
        EXPECT_FALSE(live.Follow(later, "2026-12-16")) << "the same quote changes nothing";
    }
}

TEST(LiveBarsTest, AWeekAddsWhatTradedSinceItWasLoaded) {
    LiveBars live;
    // The week's bar was loaded this Wednesday with 5000 shares of today in it.
    live.Reset(
        {{"2026-12-11", 9, 10, 8, 9.5, 1, 1}, {"2026-12-16", 9.5, 10.5, 9.2, 10.0, 9000, 90000}},
        KlinePeriod::Week, PriceAdjust::Forward);
    EXPECT_TRUE(live.Follow(kQuote, "2026-12-16"));
    EXPECT_EQ(live.Bars().back().volume, 9000);
    TodayQuote later = kQuote;
    later.price = 11.0;
    later.high = 11.0;
    later.volume = 6500;
    later.amount = 68000;
    EXPECT_TRUE(live.Follow(later, "2026-12-16"));
    const KlineBar& week = live.Bars().back();
    EXPECT_EQ(week.volume, 10500);
    EXPECT_EQ(week.amount, 106000);
    EXPECT_EQ(week.high, 11.0);
    EXPECT_EQ(week.low, 9.2);
    EXPECT_EQ(week.close, 11.0);
    EXPECT_EQ(week.open, 9.5);

    // Loaded on Tuesday, the week holds nothing of Wednesday yet.
    live.Reset({{"2026-12-15", 9.5, 10.5, 9.2, 10.0, 9000, 90000}}, KlinePeriod::Week,
               PriceAdjust::Forward);
    EXPECT_TRUE(live.Follow(kQuote, "2026-12-16"));
    EXPECT_EQ(live.Bars().back().volume, 14000);
    EXPECT_EQ(live.Bars().back().time, "2026-12-16");
    // Last week's bar: a new week starts.
    live.Reset({{"2026-12-11", 9.5, 10.5, 9.2, 10.0, 9000, 90000}}, KlinePeriod::Week,
               PriceAdjust::Forward);
    EXPECT_TRUE(live.Follow(kQuote, "2026-12-16"));
    EXPECT_EQ(live.Bars().size(), 2u);
}

TEST(LiveBarsTest, NothingFollowsWithoutATradeOrForIntradayAndBackwardPrices) {
    LiveBars live;
    TodayQuote beforeOpen;
    beforeOpen.prevClose = 10;
    live.Reset(Days("2026-12-16"), KlinePeriod::Day, PriceAdjust::Forward);
    EXPECT_FALSE(live.Follow(beforeOpen, "2026-12-16"));
    live.Reset(Days("2026-12-16"), KlinePeriod::Day, PriceAdjust::Backward);
    EXPECT_FALSE(live.Follow(kQuote, "2026-12-16"));
    live.Reset({{"2026-12-16 10:30", 1, 1, 1, 1, 1, 1}}, KlinePeriod::Minutes60, PriceAdjust::None);
    EXPECT_FALSE(live.Follow(kQuote, "2026-12-16"));
    live.Reset({}, KlinePeriod::Day, PriceAdjust::None);
    EXPECT_FALSE(live.Follow(kQuote, "2026-12-16"));
    EXPECT_TRUE(live.Bars().empty());
}

TEST(LiveBarsTest, QuotesBeforeTheOpenAreTheLastSessions) {
    const std::time_t wednesday10 = 1797386400;  // 2026-12-16 10:00 in China
    const std::pair<std::time_t, const char*> cases[] = {
        {wednesday10, "2026-12-16"},
        {wednesday10 - 45 * 60, "2026-12-16"},    // 09:15: the auction has begun
        {wednesday10 - 46 * 60, "2026-12-15"},    // 09:14: still Tuesday's
        {wednesday10 + 22 * 3600, "2026-12-16"},  // Thursday 08:00
        {wednesday10 + 4 * 86400, "2026-12-18"},  // Sunday: Friday's
    };
    for (const auto& [instant, day] : cases) EXPECT_EQ(QuoteDay(instant), day) << instant;
}
