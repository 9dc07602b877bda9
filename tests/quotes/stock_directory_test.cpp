/*
 * Checks the table of stocks read from a tab-separated file: its entries, its list of industries,
 * lookup by full or short code, and the main force figures set later. Most tests write a small
 * file, load it and query the directory. Loading replaces the former contents, even when the file
 * is missing, while figures may change as another thread reads them.
 */
#include "quotes/stock_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "base/gbk_text.h"
#include "tests/support/temp_folder.h"

namespace {

int LoadText(StockDirectory& directory, const std::string& text) {
    TempFolder folder;
    return directory.Load(folder.Write("gpid.dat", text));
}

}  // namespace

TEST(StockDirectoryTest, ReadsEntriesInFileOrder) {
    StockDirectory directory;
    const std::string bank = Gbk("银行"), pufa = Gbk("浦发银行");
    // Five entries come from six lines: the blank one is skipped, a bare code counts, and the last
    // line needs no line end.
    ASSERT_EQ(LoadText(directory, "SH600000\t" + pufa + "\t" + bank +
                                      "\t\r\n"
                                      "\r\n"
                                      "sz000001\t" +
                                      Gbk("平安银行") + "\t" + bank +
                                      "\r\n"
                                      "sz000002\t\t" +
                                      Gbk("地产") +
                                      "\r\n"
                                      "justacode\r\n"
                                      "sh000001\t" +
                                      Gbk("上证指数") + "\t"),
              5);
    const DirectoryEntry& first = directory.EntryAt(0);
    EXPECT_EQ(first.code, "sh600000");
    EXPECT_EQ(first.shortCode, "600000");
    EXPECT_EQ(first.name, pufa);
    EXPECT_EQ(first.industry, bank);
    EXPECT_EQ(directory.EntryAt(2).name, Gbk("地产")) << "an empty name takes the industry";
    EXPECT_EQ(directory.EntryAt(2).industry, "");
    EXPECT_EQ(directory.EntryAt(3).code, "justacode");
    // Two entries share one industry. The third had its industry moved into the empty name, so it
    // adds none.
    EXPECT_EQ(directory.Industries().count, 1);
    EXPECT_EQ(directory.Find("600000"), directory.Find("sh600000"));
    ASSERT_NE(directory.Find("600000"), nullptr);
    // Codes are put in lower case on loading, but the code asked for is not, so callers must pass
    // it in lower case.
    EXPECT_EQ(directory.Find("SH600000"), nullptr);
    EXPECT_EQ(directory.Find("000001")->code, "sz000001") << "first in file order";
    EXPECT_EQ(directory.Find("sh000001")->code, "sh000001");
}

TEST(StockDirectoryTest, MainForceFiguresNeverGoToTheShanghaiIndex) {
    // The short code 000001 fits both entries, and a plain lookup takes the first in the file.
    // Both orders are tried, so such a lookup would fail one of them.
    for (const bool indexFirst : {true, false}) {
        StockDirectory directory;
        const std::string index = "sh000001\tindex\r\n", stock = "sz000001\tstock\r\n";
        LoadText(directory, indexFirst ? index + stock : stock + index);
        EXPECT_EQ(directory.ApplyMainForceRecord("000001", "-12345"), 1);
        EXPECT_EQ(directory.MainForceNet(*directory.Find("sz000001")), "-12345");
        EXPECT_EQ(directory.MainForceNet(*directory.Find("sh000001")), "");
        // The return value counts the entries updated; an unknown code gives 0.
        EXPECT_EQ(directory.ApplyMainForceRecord("999999", "1"), 0);
    }
}

TEST(StockDirectoryTest, KeepsTheFirstTwoHundredIndustries) {
    std::string text;
    for (int i = 0; i < 250; ++i)
        text += "sh60" + std::to_string(1000 + i) + "\tn\tind" + std::to_string(i) + "\r\n";
    // Repeats a known industry: it adds an entry, the 251st, but no name. Entries whose industry
    // is past the limit of 200 are still loaded.
    text += "sh609999\tn\tind0\r\n";
    StockDirectory directory;
    EXPECT_EQ(LoadText(directory, text), 251);
    EXPECT_EQ(directory.Industries().count, 200);
    EXPECT_EQ(directory.Industries().names.front(), "ind0");
    EXPECT_EQ(directory.Industries().names.back(), "ind199");
}

TEST(StockDirectoryTest, EmptyOrMissingFilesGiveNothing) {
    StockDirectory directory;
    // Filled first, so the checks below show that a failed load clears the old entries.
    LoadText(directory, "sh600000\tx\r\n");
    EXPECT_EQ(directory.Load("/nonexistent/gpid.dat"), 0);
    EXPECT_EQ(directory.Count(), 0);
    EXPECT_EQ(directory.Find("sh600000"), nullptr);
    EXPECT_EQ(LoadText(directory, ""), 0);
    EXPECT_EQ(LoadText(directory, "\r\n\r\n"), 0);
}

TEST(StockDirectoryTest, ReadersNeverSeeAHalfReplacedFigure) {
    StockDirectory directory;
    LoadText(directory, "sz000001\tstock\r\n");
    // The figures differ in length and letter, so a mixture of the two would match neither.
    const std::string a(200, 'a'), b(300, 'b');
    // Declared after the directory, the thread is stopped and joined before the directory is
    // destroyed, also when an assertion leaves the test early.
    std::jthread writer([&](std::stop_token stop) {
        for (bool flip = false; !stop.stop_requested(); flip = !flip)
            directory.ApplyMainForceRecord("000001", flip ? a : b);
    });
    const DirectoryEntry& entry = *directory.Find("sz000001");
    for (int i = 0; i < 20000; ++i) {
        const std::string seen = directory.MainForceNet(entry);
        // An empty figure is allowed because the reader may come before the first write.
        ASSERT_TRUE(seen.empty() || seen == a || seen == b);
    }
}
