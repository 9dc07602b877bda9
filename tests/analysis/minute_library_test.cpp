// The minute library: labels, the order rules of AddFile, what a slot holds
// and shows, and the low-drop test.
#include "analysis/minute_library.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

#include "tests/analysis/analysis_fixtures.h"

namespace {

class MinuteLibraryTest : public ::testing::Test {
protected:
    // The reset has to follow the loading of the directory, and AddFile() refuses every file until
    // it has been done.
    MinuteLibraryTest() {
        LoadFourStocks(directory_);
        library_.ResetWithDirectory(directory_);
    }

    // Adds a file of the lines (CR LF after each).
    bool Add(const std::vector<std::string>& lines, const std::string& name = "m.txt") {
        // A library takes each path once, so a test that calls this twice must pass different
        // names; the second call would otherwise return false.
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return library_.AddFile(folder_.Write(name, text));
    }

    // One entry per stock in the directory's order: sh600000, sh600004, sz000001, sz300750.
    std::vector<int> FilledOfAll() const {
        std::vector<int> filled;
        for (int i = 0; i < library_.SeriesCount(); ++i)
            filled.push_back(library_.Series(i).Filled());
        return filled;
    }

    TempFolder folder_;
    StockDirectory directory_;
    MinuteLibrary library_;
};

// Both halves of the day include their last minute and so have 121 slots each: 0 to 120 from 09:30
// and 121 to 241 from 13:00. Slots from 242 on exist but belong to no minute and have an empty
// label.
TEST(MinuteLabels, RunFromMorningToCloseWithALunchBreak) {
    EXPECT_EQ(MinuteLabel(0), "09:30");
    EXPECT_EQ(MinuteLabel(120), "11:30");
    EXPECT_EQ(MinuteLabel(121), "13:00");
    EXPECT_EQ(MinuteLabel(241), "15:00");
    EXPECT_EQ(MinuteLabel(242), "");
    EXPECT_EQ(MinuteLabel(249), "");
    // The way back from label to slot. Minutes in the break or outside trading give -1, and so
    // does text that is not exactly two digits, a colon and two digits in range.
    const std::pair<const char*, int> slots[] = {
        {"09:30", 0},   {"09:31", 1},   {"11:30", 120}, {"11:31", -1}, {"12:15", -1},
        {"13:00", 121}, {"15:00", 241}, {"15:05", -1},  {"09:29", -1}, {"", -1},
        {"9:30", -1},   {"09:75", -1},  {"0a:30", -1}};
    for (const auto& [minute, slot] : slots) EXPECT_EQ(MinuteSlotOf(minute), slot) << minute;
}

TEST_F(MinuteLibraryTest, LinesInDirectoryOrderFillEveryStock) {
    EXPECT_EQ(library_.LoadedCount(), Gbk("加载股票数:0"));
    ASSERT_TRUE(Add({QuoteLineOf("sh600000", "09:30:05"), QuoteLineOf("sh600000", "09:31:02"),
                     QuoteLineOf("sh600004", "09:30:05"), QuoteLineOf("sz000001", "13:00:01"),
                     QuoteLineOf("sz300750", "15:00:00")}));
    // Filled() is the last stored slot plus one, not the number of lines: a single line at 13:00
    // lies in slot 121 and gives 122, and one at 15:00 gives 242.
    EXPECT_EQ(FilledOfAll(), (std::vector<int>{2, 1, 122, 242}));
    EXPECT_EQ(library_.LoadedCount(), Gbk("加载股票数:4"));
    // The cursor is the index behind the stock opened last, so after the fourth stock it equals
    // the number of series.
    EXPECT_EQ(library_.Cursor(), 4);
    EXPECT_EQ(library_.Series(0).CodeText(), "sh600000");
    EXPECT_EQ(library_.Series(0).DisplayText(), Gbk("浦发银行"));
    EXPECT_EQ(library_.Series(0).Capacity(), kMinuteSlots);
}

TEST_F(MinuteLibraryTest, ReversedLinesFillOnlyTheStockFurthestDown) {
    // The first line moves the cursor past sz000001. The second is still stored, as it belongs to
    // the stock just opened, and brings Filled() from 2 down to 1. The last two stocks lie before
    // the cursor and are skipped.
    ASSERT_TRUE(Add({QuoteLineOf("sz000001", "09:31:00"), QuoteLineOf("sz000001", "09:30:00"),
                     QuoteLineOf("sh600004", "09:31:00"), QuoteLineOf("sh600000", "09:31:00")}));
    EXPECT_EQ(FilledOfAll(), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(library_.LoadedCount(), Gbk("加载股票数:1"));
}

TEST_F(MinuteLibraryTest, AStockBeforeTheCursorIsSkippedAndLaterFilesGoOnFromIt) {
    ASSERT_TRUE(Add({QuoteLineOf("sh600004", "09:30:00"), QuoteLineOf("sh600000", "09:30:00"),
                     QuoteLineOf("sz000001", "09:30:00")},
                    "a.txt"));
    // The cursor outlives the file: sh600004 is now behind it, so its 09:31 line is dropped and
    // Filled() stays at 1 instead of becoming 2, while sz300750 is still ahead and is stored.
    ASSERT_TRUE(
        Add({QuoteLineOf("sh600004", "09:31:00"), QuoteLineOf("sz300750", "09:30:00")}, "b.txt"));
    EXPECT_EQ(FilledOfAll(), (std::vector<int>{0, 1, 1, 1}));
}

TEST_F(MinuteLibraryTest, FilledFollowsTheLineStoredLast) {
    // 10:00 goes to slot 30 and 09:31 to slot 1. The later line sets Filled() back to 2, yet slot
    // 30 keeps its figures, so Filled() is no upper bound of the stored slots.
    ASSERT_TRUE(Add({QuoteLineOf("sh600000", "10:00:00"), QuoteLineOf("sh600000", "09:31:00")}));
    EXPECT_EQ(library_.Series(0).Filled(), 2);
    EXPECT_TRUE(library_.Series(0).Stored(30));
}

TEST_F(MinuteLibraryTest, MinutesOutsideTradingStoreNothingButOpenTheSeries) {
    ASSERT_TRUE(Add({QuoteLineOf("sh600000", "12:15:00"), QuoteLineOf("sh600004", "15:05:10"),
                     QuoteLineOf("sz000001", "09:25:00")}));
    EXPECT_EQ(FilledOfAll(), (std::vector<int>{0, 0, 0, 0}));
    // A line with a known code gives the series its slots and moves the cursor even when its
    // minute has no slot. The fourth stock had no line and keeps a capacity of 0. Stocks opened in
    // this way do not count as loaded.
    EXPECT_EQ(library_.Series(1).Capacity(), kMinuteSlots);
    EXPECT_EQ(library_.Series(3).Capacity(), 0);
    EXPECT_EQ(library_.Cursor(), 3);
    EXPECT_EQ(library_.LoadedCount(), Gbk("加载股票数:0"));
    for (int slot = 0; slot < kMinuteSlots; ++slot)
        EXPECT_FALSE(library_.Series(0).Stored(slot)) << slot;
}

TEST_F(MinuteLibraryTest, LinesThatAreNoQuotesAreSkipped) {
    // In turn: no equals sign, no time, no closing quote, and a code that is not in the directory.
    // None of them may end the reading or move the cursor past sh600004, whose line comes last and
    // must be stored.
    ASSERT_TRUE(Add({"no equals sign 09:30:00", "var hq_str_sh600000=\"no colon\";",
                     "var hq_str_sh600000=\"one quote,09:30:00;",
                     QuoteLineOf("sh699999", "09:30:00"), QuoteLineOf("sh600004", "09:30:00")}));
    EXPECT_EQ(FilledOfAll(), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(MinuteLibraryTest, AFileIsReadOnceAndOnlyIntoAReadyLibrary) {
    const std::string path = folder_.Write("m.txt", QuoteLineOf("sh600000", "09:30:00") + "\n");
    MinuteLibrary fresh;
    EXPECT_FALSE(fresh.AddFile(path));
    EXPECT_EQ(fresh.SeriesCount(), 0);

    EXPECT_TRUE(library_.AddFile(path));
    // The same path now holds another stock. The refusal goes by the name alone, and the unchanged
    // counts show that nothing of the new content was read.
    folder_.Write("m.txt", QuoteLineOf("sh600004", "09:30:00") + "\n");
    EXPECT_FALSE(library_.AddFile(path));
    EXPECT_EQ(FilledOfAll(), (std::vector<int>{1, 0, 0, 0}));
    // Only the whole name counts as the same file.
    const std::string inner = folder_.Write("sub/m.txt", QuoteLineOf("sh600004", "09:31:00"));
    EXPECT_TRUE(library_.AddFile(inner));
    EXPECT_FALSE(library_.AddFile(folder_ / "missing.txt"));

    // A reset forgets the names of the files read as well as the figures, so the path is accepted
    // again and its present content, sh600004, is what gets loaded.
    library_.ResetWithDirectory(directory_);
    EXPECT_TRUE(library_.AddFile(path));
    EXPECT_EQ(FilledOfAll(), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(MinuteLibraryTest, AStopEndsTheReading) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += QuoteLineOf("sh600000", "09:30:00") + "\n";
    std::stop_source stop;
    // The stop is requested before the reading starts. How soon it is noticed is left open;
    // AddFile() must only give up somewhere within the 10,000 lines and report false.
    stop.request_stop();
    EXPECT_FALSE(library_.AddFile(folder_.Write("m.txt", text), stop.get_token()));
}

TEST_F(MinuteLibraryTest, DescribeStockShowsEverySlotOfTheStock) {
    LineFigures figures;
    figures.price = 10.5;
    figures.low = 9.8;
    figures.volume = 1000;
    figures.amount = 5123456789.0;  // beyond a 32-bit number
    const std::string line = QuoteLineOf("sh600000", "09:31:02", figures);
    ASSERT_TRUE(Add({line}));

    // sz000001 is in the directory but has no line, which counts as not found. The code must also
    // be given whole, with its market prefix.
    EXPECT_EQ(library_.DescribeStock("sz000001"), Gbk("未找到该股票"));
    EXPECT_EQ(library_.DescribeStock(""), Gbk("未找到该股票"));
    EXPECT_EQ(library_.DescribeStock("600000"), Gbk("未找到该股票"));

    const std::string text = library_.DescribeStock("sh600000");
    std::vector<std::string> lines;
    // Each slot's line is preceded by a CR LF, so whatever stands before the first one is left
    // out. For the last line the inner find gives npos, and substr then takes the rest of the
    // text.
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) {
        at += 2;
        lines.push_back(text.substr(at, text.find("\r\n", at) - at));
    }
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMinuteSlots));
    // A slot without a line still shows its minute, with an empty id and name and all figures 0.
    EXPECT_EQ(lines[0], Gbk("id=, name= tm=09:30 价:0.00 (均价:0.00) 数量:0 金额:0 最低价:0.00"));
    const std::string rest = line.substr(line.find('"') + 1);
    // The id drops the market prefix, while the name is the whole rest of the quote line. The
    // average is amount by volume: 5123456789 / 1000 = 5123456.789, shown as 5123456.79.
    EXPECT_EQ(lines[1], "id=600000, name=" + rest +
                            Gbk(" tm=09:31 价:10.50 (均价:5123456.79) 数量:1000 金额:5123456789 "
                                "最低价:9.80"));
    EXPECT_EQ(lines[249], Gbk("id=, name= tm= 价:0.00 (均价:0.00) 数量:0 金额:0 最低价:0.00"));
}

TEST(StockMinutesTest, HasLowDropLooksForAOneMinuteFallOfTheLow) {
    struct Case {
        const char* what;
        std::vector<double> lows;  // one per minute from 09:30; 0 stores a price of 0
        double threshold;
        bool drop;
    };
    // The close and the nonzero prices are 10, so a fall of the low by 1.1 is 11%, one by 0.95 is
    // 9.5%, and one by 0.5 reaches a threshold of 5. A fall is looked for from the third minute
    // on, between neighbouring minutes.
    const Case cases[] = {
        {"a fall of 11% of the close", {9.9, 9.9, 9.9, 8.8}, 10, true},
        {"a fall just short of it", {9.9, 9.9, 9.9, 8.95}, 10, false},
        {"the threshold is a percentage", {9.9, 9.9, 9.9, 9.4}, 5, true},
        {"falls into the second minute do not count", {9.9, 8.0, 8.0, 8.0}, 10, false},
        {"a fall into the third minute counts", {9.9, 9.9, 8.0, 8.0}, 10, true},
        {"a minute without price does not count", {9.9, 9.9, 0, 8.0}, 10, false},
        {"two minutes are too few", {9.9, 8.0}, 10, false},
    };
    StockDirectory directory;
    LoadFourStocks(directory);
    TempFolder folder;
    // The threshold is shared by the whole process, so the value found here is put back after the
    // last case for the tests that follow.
    const double saved = LowDropThreshold();
    for (const Case& c : cases) {
        std::string text;
        for (std::size_t m = 0; m < c.lows.size(); ++m) {
            LineFigures f;
            f.low = c.lows[m];
            f.price = c.lows[m] == 0 ? 0 : 10;
            // The minute is a single digit appended to "09:3", so a case can have at most ten
            // lows.
            text += QuoteLineOf("sh600000", "09:3" + std::to_string(m) + ":00", f) + "\n";
        }
        // A new library for each case: in a shared one the two minutes of the last case would be
        // joined by minutes left from the case before.
        MinuteLibrary library;
        library.ResetWithDirectory(directory);
        ASSERT_TRUE(library.AddFile(folder.Write(std::string(c.what) + ".txt", text)));
        // Set after the file is loaded, so HasLowDrop() has to use the threshold in force when it
        // is called, not the one at loading.
        SetLowDropThreshold(c.threshold);
        EXPECT_EQ(library.Series(0).HasLowDrop(), c.drop) << c.what;
    }
    SetLowDropThreshold(saved);
}

}  // namespace
