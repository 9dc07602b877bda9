/*
 * Checks the rules for typed stock codes and watchlist entries as plain functions, with no window.
 * Each test walks a table of inputs and expected results, and prints the typed code when a row
 * fails. The fixture's tests look names up in a small directory loaded from a temporary file,
 * while CodeToOpen works from the text alone. Names are compared as GBK bytes.
 */
#include "watchlist_window/stock_entry_form.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"

namespace {

// A fresh fixture is made for each test. Its two stocks are on different markets, so a bare
// six-digit code has to find the right prefix.
class StockEntryFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_.Load(folder_.Write(
            "gpid.dat", "sh600000\t" + Gbk("浦发银行") + "\t" + Gbk("银行") + "\r\nsz000001\t" +
                            Gbk("平安银行") + "\t" + Gbk("银行") + "\r\n"));
    }
    TempFolder folder_;
    StockDirectory directory_;
};

}  // namespace

TEST_F(StockEntryFormTest, CodeBoxShowsTheNameAsTyped) {
    struct Case {
        std::string typed;
        bool badCode;
        std::string name;
    };
    // A short code such as 60000 is merely unfinished, but 60000a has six characters and a letter,
    // so it is bad. A complete code the directory lacks shows 无数据, and so does the seven-character
    // sh60000.
    const Case cases[] = {
        {"60000", false, ""},
        {"600000", false, Gbk("浦发银行")},
        {"600001", false, Gbk("无数据")},
        {"60000a", true, ""},
        {"sh600000", false, Gbk("浦发银行")},
        {"sh60000", false, Gbk("无数据")},
        {"000001", false, Gbk("平安银行")},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        const CodeBoxLookup lookup = LookUpCodeBox(c.typed, directory_);
        EXPECT_EQ(lookup.badCode, c.badCode) << c.typed;
        EXPECT_EQ(lookup.name, c.name) << c.typed;
    }
    // The market letters are dropped from a full code; a text of five digits passes unchanged.
    EXPECT_EQ(PrefillCode("sh600000"), "600000");
    EXPECT_EQ(PrefillCode("60000"), "60000");
}

TEST_F(StockEntryFormTest, OkBuildsTheEntry) {
    struct Case {
        std::string code, nameBox, lower, upper;
        bool ok;
        std::string entry;
    };
    // Six digits take the directory's name even over a typed x, and 900001, which it lacks, gets
    // sz and the name 股票名称. Eight characters keep their case and the name box's text, and an empty
    // box gives 股票名称 although the directory knows the stock. A limit that is no number becomes
    // 0.00, while -1 stays negative.
    const Case cases[] = {
        {"600000", "", "9.5", "11", true, "sh600000#" + Gbk("浦发银行") + "#9.50#11.00#"},
        {"000001", "x", "0", "0", true, "sz000001#" + Gbk("平安银行") + "#0.00#0.00#"},
        {"900001", "", "abc", "-1", true, "sz900001#" + Gbk("股票名称") + "#0.00#-1.00#"},
        {"SH600000", Gbk("改名"), "10", "", true, "SH600000#" + Gbk("改名") + "#10.00#0.00#"},
        {"sh600000", "", "1", "2", true, "sh600000#" + Gbk("股票名称") + "#1.00#2.00#"},
        {"60000a", "", "1", "2", false, ""},
        {"12345", "", "1", "2", false, ""},
        {"sh6000001", "", "1", "2", false, ""},
    };
    for (const Case& c : cases) {
        std::string entry;
        EXPECT_EQ(BuildWatchEntry(c.code, c.nameBox, c.lower, c.upper, directory_, entry), c.ok)
            << c.code;
        if (c.ok) {
            EXPECT_EQ(entry, c.entry) << c.code;
        }
    }
}

TEST(CodeToOpenTest, SixOrEightCharactersOfDigitsAndMarketLetters) {
    struct Case {
        std::string typed;
        bool ok;
        std::string code;
    };
    // The digits alone choose the market: 600000 becomes sh, 000001 and 300750 become sz. Letters
    // that were typed win, so sh000001 stays sh, and capitals are lowered, which BuildWatchEntry
    // does not do.
    const Case cases[] = {
        {"SZ000001", true, "sz000001"},
        {"600000", true, "sh600000"},
        {"000001", true, "sz000001"},
        {"300750", true, "sz300750"},
        {"12345a", false, ""},
        {"12345", false, ""},
        {Gbk("输入股票代码"), false, ""},
        {"sh60000x", false, ""},
        {"sh000001", true, "sh000001"},
    };
    for (const Case& c : cases) {
        std::string code;
        EXPECT_EQ(CodeToOpen(c.typed, code), c.ok) << c.typed;
        if (c.ok) {
            EXPECT_EQ(code, c.code) << c.typed;
        }
    }
}
