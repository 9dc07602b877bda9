// The hall's filters and searches over its record table.
#include "stock_hall/hall_filters.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "stock_hall/hall_table.h"
#include "tests/stock_hall/hall_test_records.h"

namespace {

using Rows = std::vector<int>;

// Checks the functions that pick rows of the hall's table by conditions, by category or by search
// text, and the export that turns picked rows back into codes. Rows are passed around as indices
// into the table, so the expected lists name positions in the records given to TableOf. Names,
// industries and search texts are compared in GBK, hence the Gbk calls around the UTF-8 literals.
TEST(HallFiltersTest, ConditionsTakeEveryBoundInclusivelyAndNeedAPreviousCloseAndAHigh) {
    const HallTable table = TableOf({
        Record("sh600001", "甲", 2.00, 2.00),       // 0: lowest price, no change
        Record("sh600002", "乙", 200.00, 190.00),   // 1: highest price, +5.26%
        Record("sh600003", "丙", 1.99, 1.95),       // 2: below the lowest price
        Record("sz000004", "丁", 9.00, 10.00),      // 3: -10%, the lowest change
        Record("sz000005", "戊", 11.05, 10.00),     // 4: +10.5%
        Record("sz000006", "己", 5.00, 0.00),       // 5: no previous close
        Record("sz000007", "庚", 0.00, 5.00, 0.0),  // 6: no trade, no high
        Record("sz000008", "辛", 200.01, 199.00),   // 7: above the highest price
    });
    // The fields are lowest and highest price, lowest and highest change, and lowest volume ratio.
    // Rows 0, 1 and 3 sit exactly on a bound and stay, while rows 2 and 7 miss a price bound by
    // one cent and row 4 is half a percent over. The percent sign does not disturb the number.
    EXPECT_EQ(ConditionRows(table, {"2", "200", "-10%", "10%", ""}), (Rows{0, 1, 3}));
    // Letters read as 0, like atof: from 0% up.
    EXPECT_EQ(ConditionRows(table, {"2", "200", "abc", "10%", ""}), (Rows{0, 1}));
    // Empty price and change fields do not mean "no limit": nothing matches.
    EXPECT_EQ(ConditionRows(table, {"", "", "", "", ""}), Rows{});
}

TEST(HallFiltersTest, TheLowestVolumeRatioBoundsOnlyWhenGiven) {
    std::vector<HallRecord> records = {Record("sh600001", "甲", 10), Record("sh600002", "乙", 10),
                                       Record("sh600003", "丙", 10)};
    records[0].figures.volumeRatio = 2.5;
    records[1].figures.volumeRatio = 1.99;  // 2: no ratio known
    const HallTable table = TableOf(std::move(records));
    // A bound of 2 drops 1.99 and also row 2, whose ratio is not known.
    EXPECT_EQ(ConditionRows(table, {"0", "200", "-10", "10", "2"}), Rows{0});
    EXPECT_EQ(ConditionRows(table, {"0", "200", "-10", "10", "1.99"}), (Rows{0, 1}));
    // A blank field and a 0 both switch the bound off, so the stock without a ratio is back.
    EXPECT_EQ(ConditionRows(table, {"0", "200", "-10", "10", " "}), (Rows{0, 1, 2}));
    EXPECT_EQ(ConditionRows(table, {"0", "200", "-10", "10", "0"}), (Rows{0, 1, 2}));
}

TEST(HallFiltersTest, CategoriesAreMarketsByPrefixAndIndustriesByExactName) {
    const HallTable table = TableOf({
        Record("sh600000", "浦发银行", 10, 10, 11, "银行"),
        Record("sz000001", "平安银行", 10, 10, 11, "银行"),
        Record("sh601318", "中国平安", 10, 10, 11, "保险"),
        Record("sz300750", "宁德时代", 10, 10, 11, ""),
    });
    EXPECT_EQ(CategoryRows(table, kCategoryAll, ""), (Rows{0, 1, 2, 3}));
    EXPECT_EQ(CategoryRows(table, kCategoryShanghai, ""), (Rows{0, 2}));
    EXPECT_EQ(CategoryRows(table, kCategoryShenzhen, ""), (Rows{1, 3}));
    // For 3 and 4 the name decides. It has to match in full: 保 is only the beginning of 保险 and
    // finds nothing.
    EXPECT_EQ(CategoryRows(table, 3, Gbk("银行")), (Rows{0, 1}));
    EXPECT_EQ(CategoryRows(table, 4, Gbk("保")), Rows{});
}

TEST(HallFiltersTest, SearchFindsCodesAndNamesByGbkCharactersAndInitials) {
    const HallTable table = TableOf({
        Record("sh600000", "浦发银行", 10),  // 0
        Record("sz000001", "平安银行", 10),  // 1
        Record("sz300600", "豐門科技", 10),  // 2: trail bytes "S" (0x53) and "T" (0x54)
        Record("sh600234", "*ST康美", 10),   // 3
        Record("sz000002", "万科Ａ", 10),    // 4: a full-width letter
        Record("sh601005", "重庆钢铁", 10),  // 5
    });
    // A GBK character takes two bytes, and the second can equal an ASCII letter. A plain byte
    // search for S would therefore hit row 2, so the search has to step by whole characters. "600"
    // finds row 2 rightly, by the end of its code sz300600.
    const struct {
        const char* text;  // UTF-8
        Rows expected;
    } cases[] =
        {
            {"600", {0, 2, 3}}, {"银行", {0, 1}},
            {"ST", {3}},        {"S", {3}},  // no trail byte, and no code: they are in lower case
            {"T", {3, 5}},                   // then 铁 by its initial
            {"pfyh", {0}},      {"PFYH", {0}},
            {"fyh", {0}},                     // initials in the middle of a name
            {"pyh", {}},                      // not of consecutive characters
            {"wka", {4}},       {"cq", {5}},  // 重 is read chong here, zhong elsewhere
            {"zqgt", {5}},      {"stkm", {3}},
            {"kj", {2}},        {"输入股票代码", {}},
            {" 平安 ", {1}},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto rows = SearchRows(table, Gbk(c.text));
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(*rows, c.expected);
    }
    // No value and an empty list mean different things: blank text makes no search at all, while a
    // text without matches, like the prompt above, gives an empty list.
    EXPECT_FALSE(SearchRows(table, "").has_value());
    EXPECT_FALSE(SearchRows(table, "  \t").has_value()) << "the list stays as it was";
}

TEST(HallFiltersTest, SearchStopsAtAHundredAndInitialsNeverPushOutLiteralMatches) {
    std::vector<HallRecord> records;
    // Initials "zg" first in table order, then 120 names that contain "ZG".
    records.push_back(Record("sh600001", "中国石化", 10));
    for (int i = 0; i < 120; ++i)
        records.push_back(Record("sz" + std::to_string(300100 + i), "ZG科技", 10));
    const HallTable table = TableOf(std::move(records));
    // Row 0 matches by the initials of 中国, but the 120 literal matches fill the cap of 100 first.
    // The result is rows 1 to 100, although row 0 comes earlier in the table.
    const auto literal = SearchRows(table, "ZG");
    ASSERT_TRUE(literal.has_value());
    ASSERT_EQ(literal->size(), kSearchCap);
    EXPECT_EQ(literal->front(), 1);
    EXPECT_EQ(literal->back(), 100);
    const auto initials = SearchRows(table, Gbk("zgsh"));
    ASSERT_TRUE(initials.has_value());
    EXPECT_EQ(*initials, Rows{0});
}

TEST(HallFiltersTest, ExportSkipsChiNextAndStopsAfter501Codes) {
    std::vector<HallRecord> records = {Record("sz300750", "宁德时代", 10),
                                       Record("sz000001", "平安银行", 10)};
    for (int i = 0; i < 600; ++i)
        records.push_back(Record("sh" + std::to_string(600000 + i), "股", 10));
    const HallTable table = TableOf(std::move(records));
    // Row 0 is the ChiNext stock and is left out. The others lose their market letters and each
    // ends with CR LF.
    const std::string text = ExportCodes(table, {0, 1, 2, 3});
    EXPECT_EQ(text, "000001\r\n600000\r\n600001\r\n");
    // Two single records and 600 generated ones make 602 rows.
    Rows all(602);
    for (int i = 0; i < 602; ++i) all[static_cast<std::size_t>(i)] = i;
    const std::string whole = ExportCodes(table, all);
    // 000001 is the first code written, so 500 of the generated ones follow, 600000 to 600499.
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 501);
    EXPECT_TRUE(whole.ends_with("600499\r\n"));
}

}  // namespace
