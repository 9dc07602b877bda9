/*
 * Checks the ordering and display rules of the quote list on tables filled from short literal
 * rows. The sorting tests build a table with MakeTable, ask a QuoteListSorter for an order of row
 * numbers and compare that order, or the codes after the table is reordered by it. The sorter
 * remembers the last direction of each column, so the order of the Sort calls within a test
 * matters. The remaining tests read single cells through LookOfCell and try the table's own row
 * handling, including positions outside it.
 */
#include "quote_list/quote_list_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/gbk_text.h"

namespace {

struct RowValues {
    std::string code, name, price, change, prevClose, high;
    // The default lets a row be written with six values; its main force cell is then empty.
    std::string mainForce = "";
};

// An empty high marks a row without data, and the low is then left empty too. Otherwise the low
// takes the price, so a row with price "5" and high "9" gets low "5".
QuoteRowTable MakeTable(const std::vector<RowValues>& rows, int columns = kHallColumns) {
    QuoteRowTable table(columns);
    for (const RowValues& v : rows) {
        const int row = table.AppendRow();
        table.SetText(row, kColCode, v.code);
        table.SetText(row, kColName, v.name);
        table.SetText(row, kColPrice, v.price);
        table.SetText(row, kColChange, v.change);
        table.SetText(row, kColPrevClose, v.prevClose);
        table.SetText(row, kColHigh, v.high);
        table.SetText(row, kColLow, v.high.empty() ? "" : v.price);
        table.SetText(row, kColMainForce, v.mainForce);
    }
    return table;
}

std::vector<std::string> Codes(const QuoteRowTable& table) {
    std::vector<std::string> codes;
    for (int row = 0; row < table.RowCount(); ++row) codes.push_back(table.Text(row, kColCode));
    return codes;
}

using Codes_ = std::vector<std::string>;

// Sorts the whole table as a header click on it does.
void Sort(QuoteListSorter& sorter, QuoteRowTable& table, int column, const std::string& mode) {
    table.Reorder(sorter.SortedRows(table, AllRows(table), column, mode));
}

// Tells whether the text was accepted, not whether any row moved. A refused text yields no order
// at all, so the table is left as it was.
bool SortByTitle(QuoteListSorter& sorter, QuoteRowTable& table,
                 const std::vector<std::string>& titles, const std::string& text) {
    const std::optional<std::vector<int>> order =
        sorter.SortedRowsByTitle(table, AllRows(table), titles, text);
    if (order) table.Reorder(*order);
    return order.has_value();
}

}  // namespace

// An empty mode stands for a click, which flips the direction kept for that column alone. The
// click on the price between the two on the change must not reset the change column, whose next
// click still counts as its second.
TEST(QuoteListRulesTest, HeaderClicksToggleEachColumnOnItsOwn) {
    QuoteRowTable table = MakeTable({{"a", "a#x", "10", "2.5", "9", "10"},
                                     {"b", "b#y", "12", "-1.0", "9", "12"},
                                     {"c", "c#z", "11", "10.0", "9", "11"}});
    QuoteListSorter sorter;
    Sort(sorter, table, kColChange, "");
    EXPECT_EQ(Codes(table), (Codes_{"b", "a", "c"})) << "first click ascending";
    Sort(sorter, table, kColPrice, "");
    EXPECT_EQ(Codes(table), (Codes_{"a", "c", "b"}));
    Sort(sorter, table, kColChange, "");
    EXPECT_EQ(Codes(table), (Codes_{"c", "a", "b"})) << "second click on 涨幅 descending";
    // An explicit mode is remembered like a click: after "desc" the next click turns to ascending,
    // although the last click on this column had already sorted descending.
    Sort(sorter, table, kColChange, "desc");
    Sort(sorter, table, kColChange, "");
    EXPECT_EQ(Codes(table), (Codes_{"b", "a", "c"})) << "a click after desc sorts ascending";
}

TEST(QuoteListRulesTest, NamesCompareOnlyTheirNamePartWithoutCase) {
    // Every high is empty here, so all four rows count as rows without data. By name they would
    // run 2, 1, 4, 3 (Alpha, beta, gamma, then the GBK name); as rows without data they come out
    // in the reverse of that, 3, 4, 1, 2.
    QuoteRowTable table = MakeTable({{"1", "sh600001#beta#1.00#99.00#", "", "", "", ""},
                                     {"2", "sh600002#Alpha#50.00#0.00#", "", "", "", ""},
                                     {"3", "sh600003#" + Gbk("银行"), "", "", "", ""},
                                     {"4", "sh600004#gamma#0.01#", "", "", "", ""}});
    QuoteListSorter sorter;
    Sort(sorter, table, kColName, "asc");
    EXPECT_EQ(Codes(table), (Codes_{"3", "4", "1", "2"}))
        << "rows without data reversed at the end";
    // The same names with a high filled in take the normal order, so only the missing data caused
    // the reversal above.
    table = MakeTable({{"1", "x#beta#1#", "1", "0", "1", "1"},
                       {"2", "x#Alpha#9#", "1", "0", "1", "1"},
                       {"3", "x#" + Gbk("银行"), "1", "0", "1", "1"}});
    Sort(sorter, table, kColName, "asc");
    EXPECT_EQ(Codes(table), (Codes_{"2", "1", "3"})) << "ASCII before GBK, case ignored";
    // The name is the second field, whether or not a "#" closes it; a text without any "#" is a
    // name as a whole.
    EXPECT_EQ(NamePart("sh600000#name#9.50#"), "name");
    EXPECT_EQ(NamePart("sh600000#name"), "name");
    EXPECT_EQ(NamePart("plain"), "plain");
}

TEST(QuoteListRulesTest, RowsWithoutDataEndBelowAfterAnySort) {
    QuoteRowTable table = MakeTable({{"nodata1", "n#a", "", "", "", ""},
                                     {"low", "n#b", "5", "1", "4", "5"},
                                     {"nodata2", "n#c", "", "", "", ""},
                                     {"high", "n#d", "9", "2", "4", "9"}});
    QuoteListSorter sorter;
    // Two rows have data, so in either direction they must fill positions 0 and 1 and leave the
    // empty highs at 2 and 3.
    for (const char* mode : {"asc", "desc"}) {
        Sort(sorter, table, kColPrice, mode);
        EXPECT_EQ(table.Text(2, kColHigh), "") << mode;
        EXPECT_EQ(table.Text(3, kColHigh), "") << mode;
    }
    // The loop ended with "desc", so the price 9 stands above 5.
    EXPECT_EQ(Codes(table)[0], "high");
    // In a row without data the price shows a dash, while the code cell still shows its own text.
    EXPECT_EQ(LookOfCell(table, 3, kColPrice).text, "-");
    EXPECT_EQ(LookOfCell(table, 3, kColCode).text, table.Text(3, kColCode));
}

// A filtered list sorts its own rows; the table and the other rows stay.
TEST(QuoteListRulesTest, ASortOfSomeRowsOrdersOnlyThose) {
    const QuoteRowTable table = MakeTable({{"a", "n#a", "3", "0", "1", "3"},
                                           {"b", "n#b", "1", "0", "1", "1"},
                                           {"c", "n#c", "", "", "", ""},
                                           {"d", "n#d", "2", "0", "1", "2"}});
    QuoteListSorter sorter;
    // The result holds table row numbers, not positions in the list passed in. Prices 2 (row 3)
    // and 3 (row 0) sort ascending, and row 2 has no data and goes last, though it was passed in
    // the middle.
    EXPECT_EQ(sorter.SortedRows(table, {3, 2, 0}, kColPrice, "asc"), (std::vector<int>{3, 0, 2}));
    EXPECT_EQ(Codes(table), (Codes_{"a", "b", "c", "d"}));
}

TEST(QuoteListRulesTest, SortByTitleNeedsAKnownTitleAndAnExactArrow) {
    // A title's position in this list is its column number, so the opening price, twelfth here, is
    // column 11.
    const std::vector<std::string> hall = {Gbk("序号"), Gbk("代码"),   Gbk("名称"), Gbk("现价"),
                                           Gbk("涨幅"), Gbk("昨收"),   Gbk("最高"), Gbk("最低"),
                                           Gbk("均价"), Gbk("主力净"), Gbk("行业"), Gbk("开盘")};
    // The watchlist has the same titles without the last one, so a sort by the opening price must
    // be refused there.
    const std::vector<std::string> watchlist(hall.begin(), hall.end() - 1);
    QuoteRowTable table =
        MakeTable({{"a", "a#a", "3", "0", "1", "3"}, {"b", "b#b", "2", "0", "1", "2"}});
    table.SetText(0, kColOpen, "9");
    table.SetText(1, kColOpen, "1");
    QuoteListSorter sorter;
    EXPECT_TRUE(SortByTitle(sorter, table, hall, Gbk("开盘 ↑")));
    EXPECT_EQ(Codes(table), (Codes_{"b", "a"}));
    EXPECT_TRUE(SortByTitle(sorter, table, hall, Gbk("现价 ↓")));
    EXPECT_EQ(Codes(table), (Codes_{"a", "b"}));
    // The refused texts are, in turn, a title this list lacks, that title without the space before
    // the arrow, a known title with a trailing space, and only a part of a title. The order left
    // by the last accepted sort must survive all four.
    for (const std::string& text : {Gbk("开盘 ↑"), Gbk("开盘↑"), Gbk("现价 ↑ "), Gbk("价 ↑")})
        EXPECT_FALSE(SortByTitle(sorter, table, watchlist, text));
    EXPECT_EQ(Codes(table), (Codes_{"a", "b"}));
}

TEST(QuoteListRulesTest, CellsAreColouredAgainstTheirReference) {
    struct Case {
        int column;
        std::string text;
        FigureColour colour;
        const char* shown;
    };
    // Prices are measured against the previous close of 2.40, change and main force against zero,
    // and the previous close itself stays black. Main force amounts go over to units of ten
    // thousand somewhere above 5000 and no later than 6000, so 6000 shows as 0.60 and -20000 as
    // -2.00. An empty main force stays empty instead of becoming a dash, because the row has data.
    const Case cases[] = {
        {kColPrice, "2.40", FigureColour::Black, "2.40"},
        {kColPrice, "2.50", FigureColour::Red, "2.50"},
        {kColPrice, "2.30", FigureColour::Green, "2.30"},
        {kColLow, "2.30", FigureColour::Green, "2.30"},
        {kColChange, "-1.25", FigureColour::Green, "-1.25%"},
        {kColChange, "0.00", FigureColour::Black, "0.00%"},
        {kColMainForce, "-20000", FigureColour::Green, "-2.00万"},
        {kColMainForce, "5000", FigureColour::Red, "5000.00元"},
        {kColMainForce, "6000", FigureColour::Red, "0.60万"},
        {kColMainForce, "", FigureColour::Black, ""},
        {kColPrevClose, "2.40", FigureColour::Black, "2.40"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh table, since the text it sets would otherwise stay and change
        // the reference or the figures of the next case.
        QuoteRowTable table = MakeTable({{"sh600000", "n#x", "2.40", "0", "2.40", "2.60"}});
        table.SetText(0, c.column, c.text);
        const CellLook look = LookOfCell(table, 0, c.column);
        EXPECT_EQ(look.colour, c.colour) << c.column << " " << c.text;
        // The table holds GBK while the expected texts are written in UTF-8, so the shown text is
        // converted before comparing.
        EXPECT_EQ(GbkToUtf8(look.text), c.shown);
        EXPECT_EQ(look.align, CellAlign::Right);
    }
    QuoteRowTable table = MakeTable({{"sh600000", "n#x", "2.40", "0", "2.40", "2.60"}});
    EXPECT_EQ(LookOfCell(table, 0, kColSerial).text, "1");
    EXPECT_EQ(LookOfCell(table, 0, kColSerial).align, CellAlign::Centre);
    EXPECT_EQ(LookOfCell(table, 0, kColName).text, "x");
    EXPECT_EQ(LookOfCell(table, 0, kColName).align, CellAlign::Left);
}

TEST(QuoteRowTableTest, CellsKeepTheirNumberAndOutOfRangeIsHarmless) {
    QuoteRowTable table(kWatchlistColumns);
    EXPECT_EQ(table.AppendRow(), 0);
    EXPECT_EQ(table.Text(0, kColSerial), " ");
    table.SetText(0, kColPrice, "10.25");
    EXPECT_DOUBLE_EQ(table.Number(0, kColPrice), 10.25);
    table.SetText(0, kColOpen, "1");  // no column 11 in the watchlist
    // Writing to a row that does not exist is ignored and does not make the table grow.
    table.SetText(5, kColPrice, "1");
    EXPECT_EQ(table.Text(0, kColOpen), "");
    EXPECT_EQ(table.Text(-1, 0), "");
    // The new blank row pushes the priced one down to row 1, and the swap brings it back to row 0.
    table.InsertRow(0);
    table.SwapRows(0, 1);
    EXPECT_EQ(table.Text(0, kColPrice), "10.25");
    // There is no row 7, so nothing is removed; the next call takes one of the two rows and leaves
    // one.
    table.RemoveRow(7);
    table.RemoveRow(0);
    EXPECT_EQ(table.RowCount(), 1);
}
