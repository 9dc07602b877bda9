// The history services in their shapes, read back with the program's own
// readers and held against the quotes, the days and the dividends of the
// same market.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kline/kline_merge.h"
#include "kline/kline_readers.h"
#include "tests/market/test_market.h"
#include "tools/market/price_history.h"
#include "tools/market/public_klines.h"

namespace {

// Has the East Money, Tencent and Sina kline answers written for the shared test model and parses
// each at once into KlineBar lists, so a failing test may lie with the answer or with its reader.
// Three small helpers build the query and run both steps, by default at one fixed moment on a
// Wednesday morning. The tests then hold the bars against the model's quote, against bars merged
// from days, and against unadjusted prices of the same stock. Unknown codes go through the Read
// functions instead, whose result carries a verdict.
constexpr const char* kMorning = "2026-12-16 10:15:37";

// East Money names a stock by market number and digits: "sh600519" becomes "1.600519" and
// "sz300750" becomes "0.300750". A prefix other than "sh" counts as 0, and a code shorter than two
// characters would make substr throw.
std::string Secid(const std::string& code) {
    return (code.starts_with("sh") ? "1." : "0.") + code.substr(2);
}

// With beg left at "0" the count alone decides how far back the bars go. A date such as "20261206"
// sets the first day instead, provided count is large enough to reach it.
std::vector<KlineBar> EastMoney(const std::string& code, const char* klt, const char* fqt,
                                int count, const char* time = kMorning, const char* beg = "0") {
    return ParseEastMoneyKlines(
        EastMoneyKlineAnswer(TestModel(), {Secid(code), klt, fqt, beg, count}, MomentOf(time)));
}

// The whole query travels in one comma-separated string: code, period, start date, a field the
// tests leave empty, count and adjustment. The commas of empty fields must stay, or the later
// fields shift.
std::vector<KlineBar> Tencent(const std::string& param, const char* time = kMorning) {
    return ParseTencentKlines(
        TencentKlineAnswer(TestModel(), TencentQueryOf(param), MomentOf(time)));
}

// The scale is in minutes of trade, so "240" asks for whole days (four hours) and "60" for hours.
// The query has no place for an adjustment.
std::vector<KlineBar> Sina(const std::string& code, const char* scale, int count,
                           const char* time = kMorning) {
    return ParseSinaKlines(
        SinaKlineAnswer(TestModel(), {code, scale, "", "", count}, MomentOf(time)));
}

}  // namespace

TEST(MarketKlinesTest, TheLastBarOfEachServiceIsTodaysQuote) {
    for (const char* code : {"sh600519", "sh688981", "sz300750", "sh000001"}) {
        SCOPED_TRACE(code);
        const StockInfo& stock = *TestModel().Universe().Find(code);
        const MarketQuote quote = TestModel().Quote(stock, MomentOf(kMorning));
        const std::vector<KlineBar> answers[] = {EastMoney(code, "101", "1", 30),
                                                 Tencent(std::string(code) + ",day,,,30,qfq"),
                                                 Sina(code, "240", 30)};
        // The order of the list matters after the loop, where answers[0] has to be East Money's.
        for (const std::vector<KlineBar>& bars : answers) {
            ASSERT_EQ(bars.size(), 30u);
            const KlineBar& today = bars.back();
            EXPECT_EQ(today.time, "2026-12-16");
            // Prices with two decimals may lie half a cent from the model's, and the extra 0.0001
            // absorbs floating-point error.
            EXPECT_NEAR(today.open, quote.open, 0.0051);
            EXPECT_NEAR(today.high, quote.high, 0.0051);
            EXPECT_NEAR(today.low, quote.low, 0.0051);
            EXPECT_NEAR(today.close, quote.price, 0.0051);
            // Lots round an index's volume.
            EXPECT_NEAR(today.volume, quote.volume, stock.index ? 50 : 0);
            // The bar before today's must be Tuesday's, which shows that today is neither doubled
            // nor put in place of yesterday.
            EXPECT_EQ(bars[bars.size() - 2].time, "2026-12-15");
        }
        EXPECT_NEAR(answers[0].back().amount, quote.amount, 0.01);
    }
    // Before the opening auction today has no bar yet.
    EXPECT_EQ(EastMoney("sh600519", "101", "1", 5, "2026-12-16 09:10:00").back().time,
              "2026-12-15");
}

TEST(MarketKlinesTest, WeeksMonthsAndHoursAreMadeOfTheDays) {
    const char* code = "sz300750";
    // 200 trading days span more than four months, so the oldest month compared below is whole
    // although the first day of the list may fall inside a month.
    const std::vector<KlineBar> days = EastMoney(code, "101", "0", 200);
    for (const auto& [klt, period] :
         {std::pair{"102", KlinePeriod::Week}, std::pair{"103", KlinePeriod::Month}}) {
        SCOPED_TRACE(klt);
        const std::vector<KlineBar> longer = EastMoney(code, klt, "0", 4);
        std::vector<KlineBar> made = MergeDailyBars(days, period);
        ASSERT_EQ(longer.size(), 4u);
        // Keeps the last four periods, to pair them by index with the service's four. The list
        // must hold at least four, as end() - 4 would otherwise point before its start.
        made.erase(made.begin(), made.end() - 4);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(longer[i].time, made[i].time);
            EXPECT_NEAR(longer[i].open, made[i].open, 0.0051);
            EXPECT_NEAR(longer[i].high, made[i].high, 0.0051);
            EXPECT_NEAR(longer[i].low, made[i].low, 0.0051);
            EXPECT_NEAR(longer[i].close, made[i].close, 0.0051);
            // Each day's volume is rounded to lots of 100 shares before merging, and a month has
            // fewer than 25 trading days, so the sum may be off by up to 100 for each day.
            EXPECT_NEAR(longer[i].volume, made[i].volume, 100 * 25);
        }
    }
    // Four hours a day, stamped with their ends; the day so far in the last.
    const std::vector<KlineBar> hours = EastMoney(code, "60", "0", 9);
    ASSERT_EQ(hours.size(), 9u);
    const char* ends[] = {"10:30", "11:30", "14:00", "15:00"};
    // Bars 0 to 3 belong to Monday and 4 to 7 to Tuesday. Bar 6, for example, is "2026-12-15 "
    // with ends[2], "14:00": the hour that starts after the midday break.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(hours[i].time, std::string(i < 4 ? "2026-12-14 " : "2026-12-15 ") + ends[i % 4]);
    }
    // At 10:15:37 the first hour is still running, yet its bar already bears the end of that hour.
    EXPECT_EQ(hours[8].time, "2026-12-16 10:30");
    double volume = 0;
    for (std::size_t i = 4; i < 8; ++i) volume += hours[i].volume;
    // Four bars, each rounded to a lot of 100 shares, give the tolerance of 400. The second day
    // from the end is Tuesday, the day of bars 4 to 7.
    EXPECT_NEAR(volume, days[days.size() - 2].volume, 400);
    EXPECT_NEAR(hours[4].open, days[days.size() - 2].open, 0.0051);
    EXPECT_NEAR(hours[7].close, days[days.size() - 2].close, 0.0051);
    // Two bars for each of the two whole days and one for today's lone hour: 2 + 2 + 1.
    EXPECT_EQ(MergeSixtyMinuteBars(hours).size(), 5u);
    EXPECT_EQ(Sina(code, "60", 9).back().time, "2026-12-16 10:30");
}

TEST(MarketKlinesTest, AdjustedPricesMoveByTheDividendsPaid) {
    // A generous payer: its early forward-adjusted prices fall below zero.
    const MarketMoment moment = MomentOf(kMorning);
    const auto& stocks = TestModel().Universe().Stocks();
    const auto generous = std::find_if(stocks.begin(), stocks.end(), [](const StockInfo& stock) {
        return DividendYield(stock) >= 0.1;
    });
    // The iterator is dereferenced next, so the test has to stop here if no stock yields a tenth.
    ASSERT_NE(generous, stocks.end());
    {
        const StockInfo& stock = *generous;
        // The count must reach back to the listing day, since the first bar is checked against
        // that date below.
        const auto none = HistoryBars(TestModel(), stock, moment, HistoryPeriod::kDay,
                                      HistoryAdjust::kNone, 8000);
        const auto forward = HistoryBars(TestModel(), stock, moment, HistoryPeriod::kDay,
                                         HistoryAdjust::kForward, 8000);
        const auto backward = HistoryBars(TestModel(), stock, moment, HistoryPeriod::kDay,
                                          HistoryAdjust::kBackward, 8000);
        // The loop pairs the bars of the series by index, which needs equal lengths.
        ASSERT_EQ(none.size(), forward.size());
        ASSERT_EQ(none.front().time,
                  FormatDate(DayOfTradingOrdinal(ListingOrdinal(stock)) * 86400));
        // Today's prices are as traded forward; backward adds what was paid.
        EXPECT_NEAR(forward.back().close, none.back().close, 1e-9);
        // -1 says that there is no earlier bar to compare with yet.
        double before = -1, after = -1;
        // With dividends of 0.5 and then 0.3, taken runs 0.8, 0.3, 0 while added runs 0, 0.5, 0.8.
        // One may only fall and the other only rise as the days go on.
        for (std::size_t i = 0; i < none.size(); ++i) {
            const double taken = none[i].close - forward[i].close;   // paid after the day
            const double added = backward[i].close - none[i].close;  // paid by the day
            ASSERT_GE(taken, -1e-9);
            ASSERT_GE(added, -1e-9);
            if (before >= 0) {
                ASSERT_LE(taken, before + 1e-9) << none[i].time;
            }
            if (after >= 0) {
                ASSERT_GE(added, after - 1e-9) << none[i].time;
            }
            before = taken;
            after = added;
        }
        // Dividends are subtracted, not applied as a ratio, so a reader must accept prices below
        // zero.
        EXPECT_LT(forward.front().low, 0);
    }
}

TEST(MarketKlinesTest, CountsStartDatesAndUnknownCodes) {
    // The 6th is a Sunday, so the bars start on the next trading day: five of that week and three
    // of the next. The count of 1000 sets no limit here.
    const auto fromDate = EastMoney("sh600519", "101", "1", 1000, kMorning, "20261206");
    ASSERT_EQ(fromDate.size(), 8u);  // Monday 7th to Wednesday 16th
    EXPECT_EQ(fromDate.front().time, "2026-12-07");
    EXPECT_EQ(Tencent("sh600519,day,2026-12-10,,640,qfq").front().time, "2026-12-10");
    // Asking for more than the service gives is no error: the answer is cut to 640 bars here and
    // to 1023 for Sina below.
    EXPECT_EQ(Tencent("sh600519,day,,,5000,qfq").size(), 640u);
    EXPECT_EQ(Sina("sh600519", "240", 5000).size(), 1023u);
    // An index has no adjusted series: its plain key.
    EXPECT_NE(
        TencentKlineAnswer(TestModel(), TencentQueryOf("sh000001,week,,,3,qfq"), MomentOf(kMorning))
            .find(R"("week":[)"),
        std::string::npos);
    // A code that is well formed but not in the market must read as "no data", a verdict of its
    // own that the parsed bars alone would not show.
    EXPECT_EQ(
        ReadEastMoneyKlines(
            EastMoneyKlineAnswer(TestModel(), {"1.699999", "101", "1", "0", 5}, MomentOf(kMorning)))
            .verdict,
        ServiceAnswer::NoData);
    EXPECT_EQ(ReadTencentKlines(TencentKlineAnswer(TestModel(), TencentQueryOf("sh699999,day,,,5,"),
                                                   MomentOf(kMorning)))
                  .verdict,
              ServiceAnswer::NoData);
    EXPECT_EQ(ReadSinaKlines(
                  SinaKlineAnswer(TestModel(), {"sh699999", "240", "", "", 5}, MomentOf(kMorning)))
                  .verdict,
              ServiceAnswer::NoData);
}
