// The screenings of the analysis dialog as tables: the snapshot rules, the
// change bounds they read, what a pick shows, and the low-drop screenings
// over a library.
#include "analysis/snapshot_screening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/low_drop_screening.h"
#include "analysis/minute_library.h"
#include "tests/analysis/analysis_fixtures.h"

namespace {

// Goes through ParseQuoteLine instead of filling fields, so the rules see what the parser makes of
// a line. A line that does not parse marks the test failed, but the quote is still returned.
StockQuote Quote(const std::string& code, const LineFigures& f,
                 const std::string& name = Gbk("浦发银行")) {
    StockQuote quote;
    EXPECT_TRUE(quote.ParseQuoteLine(QuoteLineOf(code, "14:30:00", f, name)));
    return quote;
}

// The figures not given keep the defaults of LineFigures. The previous close is 10 there, so a
// price of 10.5 reads as +5%; a case with another close has to set prevClose itself.
LineFigures Figures(double price, double high, double low, double open = 10) {
    LineFigures f;
    f.price = price;
    f.high = high;
    f.low = low;
    f.open = open;
    return f;
}

TEST(ChangeBoundsTest, ReadsTwoPercentagesAsFractions) {
    struct Case {
        const char* text;
        bool ok;
        double low, high;
    };
    // Spaces may stand before a number but not between it and the comma, and a number takes one
    // sign. "1e1,2" gives 0.1 and 0.02: exponents are read, and a low bound above the high one is
    // neither refused nor swapped.
    const Case cases[] = {
        {"-10,10", true, -0.1, 0.1}, {" 0,+5.5", true, 0, 0.055}, {"-3, 7", true, -0.03, 0.07},
        {"1e1,2", true, 0.1, 0.02},  {"-10 ,10", false, 0, 0},    {"-10", false, 0, 0},
        {"a,b", false, 0, 0},        {"", false, 0, 0},           {"+-1,2", false, 0, 0},
    };
    for (const Case& c : cases) {
        ChangeBounds bounds;
        EXPECT_EQ(ParseChangeBounds(c.text, bounds), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_DOUBLE_EQ(bounds.low, c.low) << c.text;
        EXPECT_DOUBLE_EQ(bounds.high, c.high) << c.text;
    }
}

TEST(SnapshotRulesTest, KeepTheStocksTheirTestsDescribe) {
    ChangeFilter filter;
    ASSERT_TRUE(ParseChangeBounds("-10,10", filter.price));
    ASSERT_TRUE(ParseChangeBounds("0,10", filter.open));
    const std::string st = Gbk("*ST浦发");
    struct Case {
        const char* what;
        SnapshotRule rule;
        StockQuote quote;
        bool kept;
    };
    // Near neighbours mark the limits, so a moved limit turns one of them. At the high, +5% is
    // kept while +1% and +9% are dropped: the gain has a floor and a ceiling. A price of 10.50
    // under a high of 10.51 still counts as at the high, under 10.60 it does not.
    const Case cases[] = {
        // 按涨幅分析 with "-10,10" and "0,10": bounds inclusive, the open at or above the close.
        {"change at +10%", SnapshotRule::kChange, Quote("sh600000", Figures(11, 11, 10, 10)), true},
        {"change at -10%", SnapshotRule::kChange, Quote("sh600000", Figures(9, 10, 9, 10)), true},
        {"change beyond", SnapshotRule::kChange, Quote("sh600000", Figures(11.1, 12, 10)), false},
        {"open below close", SnapshotRule::kChange, Quote("sh600000", Figures(10, 10, 9, 9.9)),
         false},
        {"open at +10%", SnapshotRule::kChange, Quote("sh600000", Figures(10, 11, 9, 11)), true},
        {"ChiNext", SnapshotRule::kChange, Quote("sz300750", Figures(10.1, 11, 9)), false},
        {"price 22", SnapshotRule::kChange,
         [] {
             // 22 over a close of 21 is +4.76% and the open is at 0%, both inside the filter, so
             // neither change bound can be what drops the row.
             LineFigures f = Figures(22, 22, 21, 21);
             f.prevClose = 21;
             return Quote("sh600000", f);
         }(),
         false},
        {"no previous close", SnapshotRule::kChange,
         [] {
             // With a previous close of 0 there is no base for a change in percent; the rule must
             // drop the stock and not take the result of a division by zero as a change.
             LineFigures f;
             f.prevClose = 0;
             f.price = f.open = 0;
             return Quote("sh600000", f);
         }(),
         false},
        // 当前为最高价
        {"at the high +5%", SnapshotRule::kAtHigh, Quote("sh600000", Figures(10.5, 10.5, 10)),
         true},
        {"a hair below the high", SnapshotRule::kAtHigh,
         Quote("sh600000", Figures(10.5, 10.51, 10)), true},
        {"below the high", SnapshotRule::kAtHigh, Quote("sh600000", Figures(10.5, 10.6, 10)),
         false},
        {"+1% only", SnapshotRule::kAtHigh, Quote("sh600000", Figures(10.1, 10.1, 10)), false},
        {"+9%", SnapshotRule::kAtHigh, Quote("sh600000", Figures(10.9, 10.9, 10)), false},
        {"an ST name", SnapshotRule::kAtHigh, Quote("sh600000", Figures(10.5, 10.5, 10), st),
         false},
        // 最低价-5%个点
        {"low -0.5%, +2%", SnapshotRule::kLowNearClose,
         Quote("sh600000", Figures(10.2, 10.3, 9.95)), true},
        {"low -1.5%", SnapshotRule::kLowNearClose, Quote("sh600000", Figures(10.2, 10.3, 9.85)),
         false},
        {"+1% only", SnapshotRule::kLowNearClose, Quote("sh600000", Figures(10.1, 10.3, 10)),
         false},
        {"an ST name", SnapshotRule::kLowNearClose,
         Quote("sh600000", Figures(10.2, 10.3, 9.95), st), false},
        // 振幅大于15%
        {"above the close", SnapshotRule::kRising, Quote("sh600000", Figures(10.01, 10.1, 9)),
         true},
        {"at the close", SnapshotRule::kRising, Quote("sh600000", Figures(10, 10.1, 9)), false},
        {"ChiNext", SnapshotRule::kRising, Quote("sz300750", Figures(10.5, 10.5, 9)), false},
        {"an ST name", SnapshotRule::kRising, Quote("sh600000", Figures(10.5, 10.5, 9), st),
         false},
        // 当前价大于均价 (average 10.10 in the fixture)
        {"above the average", SnapshotRule::kAboveAverage,
         Quote("sh600000", Figures(10.2, 10.2, 9)), true},
        {"at the average", SnapshotRule::kAboveAverage, Quote("sh600000", Figures(10.1, 10.2, 9)),
         false},
        {"price 15", SnapshotRule::kAboveAverage, Quote("sh600000", Figures(15, 15, 9)), true},
        {"price 15.01", SnapshotRule::kAboveAverage, Quote("sh600000", Figures(15.01, 16, 9)),
         false},
        {"an ST name is no matter here", SnapshotRule::kAboveAverage,
         Quote("sh600000", Figures(10.2, 10.2, 9), st), true},
        {"no volume", SnapshotRule::kAboveAverage,
         [] {
             // Same prices as the kept row "above the average", so the zero volume alone decides:
             // with no shares traded there is no average to beat.
             LineFigures f = Figures(10.2, 10.2, 9);
             f.volume = 0;
             return Quote("sh600000", f);
         }(),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(Keeps(c.rule, c.quote, filter), c.kept) << c.what;
}

TEST(SnapshotRulesTest, PicksShowTheirFigures) {
    // One quote that passes all five rules: +3% and at its high, low at -0.5%, above the close and
    // above the average of 10.10. Changing a figure here can empty one of the screenings below.
    const StockQuote quote = Quote("sh600000", Figures(10.3, 10.3, 9.95));
    const std::string name = Gbk("浦发银行");
    struct Case {
        SnapshotRule rule;
        ScreeningPick pick;
    };
    // Both percentages are against the close of 10: (9.95 - 10) / 10 = -0.50% and (10.30 - 10) /
    // 10 = 3.00%. The leading space is part of the text, so the log item, which adds its own,
    // shows two.
    const std::string low = Gbk(" 最低9.95 (-0.50%) 当前10.30(3.00%)");
    const std::string rising = Gbk(" 最低9.95  最高10.30 振幅:3.00% ");
    const Case cases[] = {
        {SnapshotRule::kChange, {"600000", "sh600000#" + name, "sh600000#" + name}},
        {SnapshotRule::kAboveAverage, {"600000", "sh600000#" + name, "sh600000#" + name}},
        {SnapshotRule::kAtHigh, {"sh600000", name + "\tsh600000", "sh600000"}},
        {SnapshotRule::kLowNearClose, {"sh600000" + low, name + " sh600000 " + low, "sh600000"}},
        {SnapshotRule::kRising, {"sh600000" + rising, name + " sh600000 " + rising, "sh600000"}},
    };
    for (const Case& c : cases) {
        // Bounds are fractions, so -1 to 1 means -100% to +100% and the change rule lets the quote
        // through.
        const Screening screening = ScreenSnapshot(c.rule, {quote}, {{-1, 1}, {-1, 1}});
        ASSERT_EQ(screening.picks.size(), 1u);
        EXPECT_EQ(screening.picks[0].resultLine, c.pick.resultLine);
        EXPECT_EQ(screening.picks[0].logItem, c.pick.logItem);
        EXPECT_EQ(screening.picks[0].stockItem, c.pick.stockItem);
        EXPECT_EQ(screening.ResultText(), c.pick.resultLine + "\r\n");
    }
}

TEST(SnapshotRulesTest, SomeRulesStopAfter600Stocks) {
    // The same code 700 times is 700 stocks to the screening; nothing is merged. As all of them
    // pass, the 600 does not tell whether the limit counts picks or quotes read.
    const std::vector<StockQuote> quotes(700, Quote("sh600000", Figures(10.5, 10.5, 10)));
    EXPECT_EQ(ScreenSnapshot(SnapshotRule::kAtHigh, quotes).picks.size(), 600u);
    EXPECT_EQ(ScreenSnapshot(SnapshotRule::kRising, quotes).picks.size(), 600u);
    EXPECT_EQ(ScreenSnapshot(SnapshotRule::kAboveAverage, quotes).picks.size(), 700u);
}

TEST(SnapshotRulesTest, ReadSnapshotQuotesSkipsWhatDoesNotParse) {
    TempFolder folder;
    // Line ends are mixed, and the two odd lines differ: an empty quote still names its stock, so
    // sh600004 comes back, while a line without the quote form is skipped.
    const std::string path = folder.Write(
        "s.txt", QuoteLineOf("sh600000", "15:00:00") + "\nvar hq_str_sh600004=\"\";\n" +
                     "garbage\r\n" + QuoteLineOf("sz000001", "15:00:00") + "\n");
    std::vector<std::string> codes;
    for (const StockQuote& quote : ReadSnapshotQuotes(path)) codes.push_back(quote.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"sh600000", "sh600004", "sz000001"}));
    EXPECT_TRUE(ReadSnapshotQuotes(folder / "missing.txt").empty());
}

// A library over the four stocks whose minutes have the lows given per stock.
class LowDropScreeningTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = LowDropThreshold();
        LoadFourStocks(directory_);
    }
    // The threshold lives outside the fixture, so a value of 10 or 20 left behind would reach
    // later tests in the same process.
    void TearDown() override { SetLowDropThreshold(saved_); }

    // Writes one quote line per low, a minute apart from 10:00, and loads the file. The minute is
    // a single digit after "10:0", so a stock can have at most 10 lows. ASSERT leaves this
    // function only, so the calling test goes on after a failed load.
    void Load(const std::vector<std::pair<std::string, std::vector<double>>>& stocks) {
        std::string text;
        for (const auto& [code, lows] : stocks) {
            for (std::size_t m = 0; m < lows.size(); ++m) {
                LineFigures f;
                f.low = lows[m];
                text += QuoteLineOf(code, "10:0" + std::to_string(m) + ":00", f) + "\n";
            }
        }
        library_.ResetWithDirectory(directory_);
        ASSERT_TRUE(library_.AddFile(folder_.Write("m.txt", text)));
    }

    double saved_ = 0;
    TempFolder folder_;
    StockDirectory directory_;
    MinuteLibrary library_;
};

TEST_F(LowDropScreeningTest, ListTheStocksWithADrop) {
    // From 9.9 to 8.5 is a fall of about 14%, from 9.9 to 9.8 about 1%. A threshold of 10 splits
    // the two, and 20 is above both.
    const std::vector<double> drop = {9.9, 9.9, 9.9, 8.5}, calm = {9.9, 9.9, 9.9, 9.8};
    Load({{"sh600000", drop}, {"sh600004", calm}, {"sz000001", drop}, {"sz300750", drop}});
    SetLowDropThreshold(10);
    const std::string name = Gbk("浦发银行");

    const Screening all = ScreenLowDrops(library_);
    ASSERT_EQ(all.picks.size(), 3u);
    EXPECT_EQ(all.picks[0].resultLine, "sh600000");
    EXPECT_EQ(all.picks[0].logItem, name + "\tsh600000");
    EXPECT_EQ(all.picks[0].stockItem, "");
    EXPECT_EQ(all.ResultText(), "sh600000\r\nsz000001\r\nsz300750\r\n");

    const Screening insider = ScreenInsiderDrops(library_);
    ASSERT_EQ(insider.picks.size(), 2u);  // ChiNext left out
    EXPECT_EQ(insider.picks[1].resultLine, "sz000001");
    // Code before name here, the reverse of the log item of ScreenLowDrops, which also leaves the
    // stock item empty.
    EXPECT_EQ(insider.picks[1].logItem, "sz000001\t" + name);
    EXPECT_EQ(insider.picks[1].stockItem, "sz000001");

    // The new threshold applies to the library already loaded, with no reload: the 14% fall no
    // longer reaches it.
    SetLowDropThreshold(20);
    EXPECT_TRUE(ScreenLowDrops(library_).picks.empty());
    EXPECT_TRUE(ScreenInsiderDrops(MinuteLibrary()).picks.empty());
}

}  // namespace
