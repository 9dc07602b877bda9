/*
 * Checks that a watchlist survives the trip to text and back, and that loosely written files can
 * be read. ExportWatchlist turns stored entries, GBK fields parted by '#', into UTF-8 lines with
 * commas; ImportWatchlist turns text back into entries, taking names from the stock directory and
 * listing what it left out. The fixture's directory of three stocks decides which names are known.
 */
#include "quotes/watchlist_transfer.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"

namespace {

class WatchlistTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_.Load(folder_.Write("gpid.dat", "sh600000\t" + Gbk("浦发银行") +
                                                      "\r\nsz000001\t" + Gbk("平安银行") +
                                                      "\r\nsz300750\t" + Gbk("宁德时代") + "\r\n"));
    }
    TempFolder folder_;
    StockDirectory directory_;
};

TEST_F(WatchlistTransferTest, ExportedFilesImportAgain) {
    const std::vector<std::string> entries = {"sh000001#" + Gbk("上证指数"),
                                              "sh600000#" + Gbk("浦发银行") + "#9.50#11.00#",
                                              "sz000001#" + Gbk("平安银行")};
    const std::string text = ExportWatchlist(entries);
    // The index sh000001 is left out of the text, and an entry without limits gets 0.00 for both.
    // That is why the second entry comes back longer than it went in.
    EXPECT_EQ(text, "sh600000,浦发银行,9.50,11.00\nsz000001,平安银行,0.00,0.00\n");
    const WatchlistImport back = ImportWatchlist(text, {}, directory_, 100);
    EXPECT_EQ(back.entries,
              (std::vector<std::string>{"sh600000#" + Gbk("浦发银行") + "#9.50#11.00#",
                                        "sz000001#" + Gbk("平安银行") + "#0.00#0.00#"}));
    EXPECT_TRUE(back.skipped.empty());
}

// Codes a line or many, limits or none, GBK or UTF-8, with bad lines and
// duplicates reported line by line.
TEST_F(WatchlistTransferTest, ImportsLooseFilesAndSaysWhatItSkipped) {
    const std::string utf8 =
        "600000, 000001 SZ300750\n"
        "\n"
        "sh600000\n"            // already taken from line 1
        "sz000002 万科A 1 2\n"  // not in the directory: the file's name
        "60000x, hello\n"
        "sh601318 9.5 11 12\n";
    const WatchlistImport fromUtf8 = ImportWatchlist(utf8, {"sz000001"}, directory_, 100);
    EXPECT_EQ(fromUtf8.entries,
              (std::vector<std::string>{"sh600000#" + Gbk("浦发银行") + "#0.00#0.00#",
                                        "sz300750#" + Gbk("宁德时代") + "#0.00#0.00#",
                                        "sz000002#" + Gbk("万科A") + "#1.00#2.00#",
                                        "sh601318#" + Gbk("股票名称") + "#9.50#11.00#"}));
    const std::vector<std::tuple<int, std::string, std::string>> expected = {
        {1, "sz000001", "已在自选股中"},
        {3, "sh600000", "已在自选股中"},
        {5, "60000x", "不是股票代码"},
        {5, "hello", "不是股票代码"},
        {6, "12", "不是股票代码"}};
    ASSERT_EQ(fromUtf8.skipped.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fromUtf8.skipped[i].line, std::get<0>(expected[i]));
        EXPECT_EQ(fromUtf8.skipped[i].text, std::get<1>(expected[i]));
        EXPECT_EQ(fromUtf8.skipped[i].why, std::get<2>(expected[i]));
    }

    const WatchlistImport fromGbk =
        ImportWatchlist(Gbk("sz000002#万科A#1#2#\r\nsz000002\r\n"), {}, directory_, 1);
    EXPECT_EQ(fromGbk.entries,
              (std::vector<std::string>{"sz000002#" + Gbk("万科A") + "#1.00#2.00#"}));
    // The list is already full at one entry here, yet the repeated code is reported as a
    // duplicate: that check comes before the one for room.
    ASSERT_EQ(fromGbk.skipped.size(), 1u);
    EXPECT_EQ(fromGbk.skipped[0].why, "已在自选股中");
    const WatchlistImport full = ImportWatchlist("600000\n000001\n", {}, directory_, 1);
    ASSERT_EQ(full.skipped.size(), 1u);
    EXPECT_EQ(full.skipped[0].why, "自选股已满100条");
}

}  // namespace
