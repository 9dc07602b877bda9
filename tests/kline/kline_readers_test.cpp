// The readers of the three history services on answers captured from them,
// their units, the shapes that carry no bars, and the bars made of shorter ones.
#include "kline/kline_readers.h"

#include <gtest/gtest.h>

#include "kline/kline_merge.h"

namespace {

// Only the rows vary: six is the bare code without its market prefix, and rows goes between the
// brackets as given, so the caller supplies its own quotes and commas. That lets a test pass
// broken rows inside a sound envelope, and empty rows give an empty klines array.
std::string EastMoneyAnswer(const std::string& six, const std::string& rows) {
    return R"({"rc":0,"rt":17,"svr":181669437,"lt":1,"full":0,"dlmkts":"","data":{"code":")" + six +
           R"(","market":0,"name":"东方财富","decimal":2,"dktotal":3520,"preKPrice":0.0,)"
           R"("klines":[)" +
           rows + "]}}";
}

// The key names the array under the code. The tests pass both qfqday and day, and the parser has
// to find the bars under either.
std::string TencentAnswer(const std::string& code, const std::string& key,
                          const std::string& rows) {
    return R"({"code":0,"msg":"","data":{")" + code + R"(":{")" + key + R"(":[)" + rows +
           R"(],"qt":{},"version":"12"}}})";
}

// The braces in want follow the field order of KlineBar: time, open, high, low, close, volume,
// amount. Prices and scaled volumes are compared with a few units of rounding allowed, because
// text turned into a double need not match to the last bit.
void ExpectBar(const KlineBar& bar, const KlineBar& want) {
    EXPECT_EQ(bar.time, want.time);
    EXPECT_DOUBLE_EQ(bar.open, want.open);
    EXPECT_DOUBLE_EQ(bar.high, want.high);
    EXPECT_DOUBLE_EQ(bar.low, want.low);
    EXPECT_DOUBLE_EQ(bar.close, want.close);
    EXPECT_DOUBLE_EQ(bar.volume, want.volume);
    EXPECT_DOUBLE_EQ(bar.amount, want.amount);
}

}  // namespace

TEST(KlineReadersTest, CapturedAnswersReadInSharesAndYuan) {
    // East Money: open, CLOSE, high, low; lots.
    const auto eastMoney = ParseEastMoneyKlines(EastMoneyAnswer(
        "300059",
        R"("2010-03-19,0.46,0.43,0.48,0.42,197373,1182393994.00,30.00,115.00,0.23,70.49",)"
        R"("2010-03-22,0.43,0.45,0.46,0.42,100000,450000.00,9.30,4.65,0.02,30.00")"));
    ASSERT_EQ(eastMoney.size(), 2u);
    // The close is second in the row but fifth in the bar, so 0.43 moves behind the low. 197373
    // lots of 100 become 19737300 shares, while the amount is in yuan already and stays as sent.
    ExpectBar(eastMoney[0], {"2010-03-19", 0.46, 0.48, 0.42, 0.43, 19737300, 1182393994.00});

    // Tencent: open, CLOSE, high, low; lots, no amount; extra columns are fine.
    const auto tencent = ParseTencentKlines(TencentAnswer(
        "sh600519", "qfqday",
        R"(["2026-03-25","1410.110","1410.270","1417.870","1401.010","2609346.000"],)"
        R"(["2026-03-26","1410.270","1400.000","1411.000","1399.500","1000.000",{"nd":"2026"}])"));
    ASSERT_EQ(tencent.size(), 2u);
    // 2609346 lots become 260934600 shares, and the missing amount reads as 0. The second row
    // carries an object as a seventh column and still has to count as a bar.
    ExpectBar(tencent[0], {"2026-03-25", 1410.11, 1417.87, 1401.01, 1410.27, 260934600, 0});

    // Sina: named fields, shares; the JSON-P wrapping too.
    const std::string sinaRows =
        R"([{"day":"2019-12-27","open":"38.100","high":"38.500","low":"37.800","close":"37.860",)"
        R"("volume":"35953534"}])";
    // The same rows are read bare and as the argument of a script assignment behind a comment, and
    // both must give the same bar.
    for (const std::string& body : {sinaRows,
                                    "/*<script>location.href='//sina.com';</script>*/\n"
                                    "var _x=(" +
                                        sinaRows + ");"}) {
        const auto sina = ParseSinaKlines(body);
        ASSERT_EQ(sina.size(), 1u) << body;
        // Sina's 35953534 is a share count already, so it must not be multiplied by 100.
        ExpectBar(sina[0], {"2019-12-27", 38.1, 38.5, 37.8, 37.86, 35953534, 0});
    }
}

TEST(KlineReadersTest, UnitsTimesAndNegativeAdjustedPrices) {
    // Tencent counts shares for STAR and for indexes.
    for (const char* code : {"sh688981", "sh000001", "sz399006"}) {
        const auto bars =
            ParseTencentKlines(TencentAnswer(code, "day", R"(["2026-03-25","1","2","2","1","5"])"));
        ASSERT_EQ(bars.size(), 1u) << code;
        // The volume stays 5 here, where the lots of an ordinary share such as sh600519 would make
        // it 500. The reader decides this from the code inside the answer, as it gets no other
        // argument.
        EXPECT_EQ(bars[0].volume, 5) << code;
    }
    // Early forward-adjusted prices below zero read as they are; a high or
    // low that misses the open or close is widened to it.
    const auto early = ParseEastMoneyKlines(
        EastMoneyAnswer("600519", R"("2001-08-27,-1.50,-1.20,-1.30,-1.60,10,1000.00,0,0,0,0")"));
    ASSERT_EQ(early.size(), 1u);
    // The row gives close -1.20 above its high of -1.30, so the high becomes -1.2. The low of
    // -1.60 already lies under both open and close and is kept. 10 lots become 1000 shares.
    ExpectBar(early[0], {"2001-08-27", -1.5, -1.2, -1.6, -1.2, 1000, 1000});
    // Intraday times keep their minute; Sina's seconds go.
    const auto hours = ParseSinaKlines(
        R"([{"day":"2026-12-16 10:30:00","open":"1","high":"1","low":"1","close":"1","volume":"9"}])");
    ASSERT_EQ(hours.size(), 1u);
    // Date, blank, hour and minute is also the form of the times that MergeSixtyMinuteBars gets
    // below.
    EXPECT_EQ(hours[0].time, "2026-12-16 10:30");
}

// NoData stands for a well-formed answer that has no bars to give, Unreadable for one whose
// content cannot be used. One bad row spoils the whole answer: the cases with a doubled or
// misplaced row also contain a good one, and still no bar comes back.
TEST(KlineReadersTest, MalformedAnswersReadAsNoBars) {
    // A row that is valid alone, so the cases built from it fail only through the cut, the order
    // or the repetition.
    const std::string good = R"("2026-03-25,10,11,12,9,100,1000.0,0,0,0,0")";
    struct Case {
        const char* what;
        std::string eastMoney;
        ServiceAnswer verdict;
    };
    // The cut at 150 bytes falls in the fields before klines, which leaves the JSON unfinished.
    // The short row has six fields and lacks the amount.
    const Case cases[] = {
        {"data null: an unknown code", R"({"rc":0,"data":null})", ServiceAnswer::NoData},
        {"an error code", R"({"rc":102,"data":{}})", ServiceAnswer::NoData},
        {"no rows", EastMoneyAnswer("600519", ""), ServiceAnswer::NoData},
        {"an error page", "<html>502 Bad Gateway</html>", ServiceAnswer::Unreadable},
        {"nothing", "", ServiceAnswer::Unreadable},
        {"cut short", EastMoneyAnswer("600519", good).substr(0, 150), ServiceAnswer::Unreadable},
        {"a row short of fields", EastMoneyAnswer("600519", R"("2026-03-25,10,11,12,9,100")"),
         ServiceAnswer::Unreadable},
        {"a price that is no number", EastMoneyAnswer("600519", R"("2026-03-25,10,-,12,9,1,1")"),
         ServiceAnswer::Unreadable},
        {"a date that is no date", EastMoneyAnswer("600519", R"("20260325,10,11,12,9,1,1")"),
         ServiceAnswer::Unreadable},
        {"a negative volume", EastMoneyAnswer("600519", R"("2026-03-25,10,11,12,9,-1,1")"),
         ServiceAnswer::Unreadable},
        {"times out of order", EastMoneyAnswer("600519", R"("2026-03-26,10,11,12,9,1,1",)" + good),
         ServiceAnswer::Unreadable},
        {"a row twice", EastMoneyAnswer("600519", good + "," + good), ServiceAnswer::Unreadable},
        {"rows that are numbers", EastMoneyAnswer("600519", "1,2"), ServiceAnswer::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The caller's code has its market prefix while the answer holds only the six digits, so
        // the reader compares them without the prefix. The check after the loop shows a good row
        // being refused when those digits differ.
        const KlineAnswer answer = ReadEastMoneyKlines(c.eastMoney, "sh600519");
        EXPECT_EQ(answer.verdict, c.verdict);
        EXPECT_TRUE(answer.bars.empty());
        // The plain parser gives no verdict, so an empty list is its one sign for both kinds of
        // failure.
        EXPECT_TRUE(ParseEastMoneyKlines(c.eastMoney).empty());
    }
    // Another stock's answer is not this one's.
    EXPECT_EQ(ReadEastMoneyKlines(EastMoneyAnswer("600000", good), "sh600519").verdict,
              ServiceAnswer::Unreadable);

    // The unknown code has an empty array where the object keyed by code would be, so the parser
    // must check the type before it looks inside.
    const std::pair<const char*, std::string> tencent[] = {
        {"an error code", R"({"code":-1,"msg":"param error"})"},
        {"no such code", R"({"code":0,"msg":"","data":[]})"},
        {"a row short of columns",
         TencentAnswer("sh600519", "qfqday", R"(["2026-03-25","1","2"])")},
        {"a row that is no array", TencentAnswer("sh600519", "qfqday", R"("2026-03-25")")},
        {"no code", R"({"msg":""})"},
    };
    for (const auto& [what, body] : tencent) EXPECT_TRUE(ParseTencentKlines(body).empty()) << what;
    // The garbage has parentheses like the script wrapping, but what stands between them is not
    // JSON.
    const std::pair<const char*, std::string> sina[] = {
        {"null", "null"},
        {"an object", R"({"day":"2019-12-27"})"},
        {"a missing close",
         R"([{"day":"2019-12-27","open":"1","high":"1","low":"1","volume":"1"}])"},
        {"a wrapping with nothing inside", "var _x=();"},
        {"garbage", "\x01\x02(\xff)"},
    };
    for (const auto& [what, body] : sina) EXPECT_TRUE(ParseSinaKlines(body).empty()) << what;
}

// The bars ending 10:30 and 11:30 form the morning, those ending 14:00 and 15:00 the afternoon. A
// new date starts a new half day.
TEST(KlineMergeTest, HalfDaysOfSixtyMinuteBars) {
    const std::vector<KlineBar> hours = {
        {"2026-12-15 10:30", 10.0, 10.5, 9.9, 10.2, 100, 1000},
        {"2026-12-15 11:30", 10.2, 10.3, 10.0, 10.1, 200, 2000},
        {"2026-12-15 14:00", 10.1, 10.8, 10.1, 10.7, 300, 3000},
        {"2026-12-15 15:00", 10.7, 10.9, 10.4, 10.6, 400, 4000},
        {"2026-12-16 10:30", 10.6, 10.6, 9.5, 9.6, 500, 5000},
    };
    const auto halves = MergeSixtyMinuteBars(hours);
    ASSERT_EQ(halves.size(), 3u);
    // The open comes from the first bar and the close from the last. The high is the larger of
    // 10.5 and 10.3, the low the smaller of 9.9 and 10.0, and the volumes 100 and 200 add up to
    // 300.
    ExpectBar(halves[0], {"2026-12-15 11:30", 10.0, 10.5, 9.9, 10.1, 300, 3000});
    ExpectBar(halves[1], {"2026-12-15 15:00", 10.1, 10.9, 10.1, 10.6, 700, 7000});
    // The morning under way is stamped with its end too.
    ExpectBar(halves[2], {"2026-12-16 11:30", 10.6, 10.6, 9.5, 9.6, 500, 5000});
    EXPECT_TRUE(MergeSixtyMinuteBars({}).empty());
}

TEST(KlineMergeTest, WeeksRunMondayToSundayAndMonthsByCalendar) {
    const std::vector<KlineBar> days = {
        {"2026-12-25", 1, 2, 1, 2, 10, 100},  // Friday
        {"2026-12-28", 2, 3, 2, 3, 10, 100},  // Monday
        {"2026-12-31", 3, 4, 1, 3, 10, 100},  // Thursday
        {"2027-01-04", 3, 5, 3, 5, 10, 100},  // Monday
    };
    // The four days fall into three weeks: Friday alone, Monday with Thursday, and the Monday
    // after.
    const auto weeks = MergeDailyBars(days, KlinePeriod::Week);
    ASSERT_EQ(weeks.size(), 3u);
    // The week takes the date of its last trading day present, not that of its Sunday. The low of
    // 1 comes from Thursday, and two volumes of 10 make 20.
    ExpectBar(weeks[1], {"2026-12-31", 2, 4, 1, 3, 20, 200});
    const auto months = MergeDailyBars(days, KlinePeriod::Month);
    ASSERT_EQ(months.size(), 2u);
    // The three December days merge although they span two weeks, and the January day stays apart.
    ExpectBar(months[0], {"2026-12-31", 1, 4, 1, 3, 30, 300});
    // This week runs across the new year, so a key built from each date's own year would split it.
    EXPECT_EQ(PeriodKey("2026-12-28", KlinePeriod::Week),
              PeriodKey("2027-01-03", KlinePeriod::Week));
    EXPECT_NE(PeriodKey("2027-01-03", KlinePeriod::Week),
              PeriodKey("2027-01-04", KlinePeriod::Week));
}
