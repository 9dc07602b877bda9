// The bars kept on disk and the K-line window's remembered options.
#include "kline/kline_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "kline/kline_options.h"
#include "tests/support/temp_folder.h"
#include "tests/support/working_folder.h"

// Writes bars and chart options to temporary folders and reads them back, both through the classes
// and as raw file text. The cache keeps one CSV file for each code, period and adjustment, headed
// by a line with the time the bars were current. A file that breaks the format gives no bars at
// all, while an options file with bad values still gives usable options.
TEST(KlineCacheTest, BarsComeBackAsTheyWereKept) {
    TempFolder folder;
    const KlineCache cache(folder / "data/kline");
    // Negative prices must survive the round trip, since forward adjustment can push old prices
    // below zero.
    const CachedBars kept{{{"2001-08-27", -1.5234, -1.2, -1.6, -1.2, 1000, 1000.5},
                           {"2026-12-16", 1410.11, 1417.87, 1401.01, 1410.27, 260934600, 3.5e11}},
                          "2026-12-16 15:40"};
    ASSERT_TRUE(cache.Write("sh600519", KlinePeriod::Day, PriceAdjust::Forward, kept));
    const CachedBars read = cache.Read("sh600519", KlinePeriod::Day, PriceAdjust::Forward);
    EXPECT_EQ(read.asOf, kept.asOf);
    ASSERT_EQ(read.bars.size(), 2u);
    EXPECT_EQ(read.bars[0].time, "2001-08-27");
    EXPECT_DOUBLE_EQ(read.bars[0].open, -1.5234);
    EXPECT_DOUBLE_EQ(read.bars[1].amount, 3.5e11);
    // Each period and adjustment has a file of its own.
    EXPECT_TRUE(cache.Read("sh600519", KlinePeriod::Day, PriceAdjust::None).bars.empty());
    EXPECT_TRUE(cache.Read("sh600519", KlinePeriod::Week, PriceAdjust::Forward).bars.empty());
    // The header takes 28 characters and its line end 2, so character 31 is the first digit of the
    // 2001 bar's date.
    EXPECT_EQ(folder.Read("data/kline/sh600519_day_qfq.csv").substr(0, 31),
              "#kline asof=2026-12-16 15:40\r\n2");
}

// One bad line discards the whole file: in the last sample the first bar is well formed, yet
// nothing is read.
TEST(KlineCacheTest, FilesNotOfTheShapeReadAsNoBarsAndNamesStayInTheFolder) {
    TempFolder folder;
    const KlineCache cache(folder.Path());
    const char* files[] = {
        "",
        "2026-12-16,1,1,1,1,1,1\r\n",                                            // no header
        "#kline asof=\r\n2026-12-16,1,1,1,1,1\r\n",                              // a field short
        "#kline asof=\r\n2026-12-16,1,1,x,1,1,1\r\n",                            // no number
        "#kline asof=\r\n2026-12-16,1,1,1,1,1,1\r\n2026-12-15,1,1,1,1,1,1\r\n",  // out of order
    };
    for (const char* text : files) {
        folder.Write("sh600000_day_qfq.csv", text);
        EXPECT_TRUE(cache.Read("sh600000", KlinePeriod::Day, PriceAdjust::Forward).bars.empty())
            << text;
    }
    // A code becomes part of a file name, so an empty one, one with a slash or one in capitals
    // gets no path.
    for (const char* code : {"", "../sh600000", "sh600000/x", "SH600000"})
        EXPECT_EQ(cache.PathOf(code, KlinePeriod::Day, PriceAdjust::Forward), "") << code;
    // A file the user protected stays as it was.
    const std::string path = folder.Write("sh600000_day_qfq.csv", "#kline asof=\r\n");
    // The folder stays writable, so replacing the file by a rename would succeed despite this
    // mode; Write has to respect the file's own permission.
    chmod(path.c_str(), 0444);
    EXPECT_FALSE(cache.Write("sh600000", KlinePeriod::Day, PriceAdjust::Forward, {{}, "x"}));
    EXPECT_EQ(folder.Read("sh600000_day_qfq.csv"), "#kline asof=\r\n");
}

TEST(KlineOptionsTest, RememberedInTheirOwnFileWithinBounds) {
    WorkingFolder home;
    // Nothing is written yet, so reading must give the defaults.
    EXPECT_EQ(ReadKlineOptions(), KlineOptions{});
    KlineOptions options;
    options.width = 900;
    options.height = 600;
    options.adjust = PriceAdjust::Backward;
    options.indicator = KlineIndicator::Rsi;
    options.boll = true;
    ASSERT_TRUE(WriteKlineOptions(options));
    EXPECT_EQ(ReadKlineOptions(), options);
    EXPECT_EQ(home.Read("data/kline.ini"),
              "[KLINE_SIZE]\r\n900,600\r\n[KLINE_ADJUST]\r\nhfq\r\n[KLINE_INDICATOR]\r\nrsi\r\n"
              "[KLINE_BOLL]\r\n1\r\n");
    // The width 10 rises to the minimum, the height 99999 drops to the maximum, and the unknown
    // adjustment falls back to forward.
    home.Write("data/kline.ini", "[KLINE_SIZE]\r\n10,99999\r\n[KLINE_ADJUST]\r\nxyz\r\n");
    const KlineOptions bounded = ReadKlineOptions();
    EXPECT_EQ(bounded.width, KlineOptions::kMinWidth);
    EXPECT_EQ(bounded.height, KlineOptions::kMaxHeight);
    EXPECT_EQ(bounded.adjust, PriceAdjust::Forward);
}
