// Optional columns of a quote list: their look and sort by raw value, the
// setting of which are shown, and the holdings columns filled from a book.
#include "quote_list/optional_columns.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "portfolio/portfolio_book.h"
#include "quote_list/holding_columns.h"
#include "quote_list/quote_list_rules.h"
#include "tests/support/temp_folder.h"

namespace {

// Each entry gives a key, a title, a width and a look. The key finds the column in a table and is
// the word written in the setting; the look decides the colour.
const std::vector<OptionalColumn> kColumns = {
    {"limit_up", "UP", 70, OptionalLook::AgainstPrevClose},
    {"gain", "GAIN", 70, OptionalLook::BySign},
    {"plain", "PLAIN", 70, OptionalLook::Plain},
};

}  // namespace

TEST(OptionalColumnsTest, LookAndSortByTheirRawValue) {
    QuoteRowTable table(kWatchlistColumns, kColumns);
    ASSERT_EQ(table.ColumnCount(), kWatchlistColumns + 3);
    EXPECT_EQ(table.ColumnOfKey("gain"), kWatchlistColumns + 1);
    EXPECT_EQ(table.ColumnOfKey("none"), -1);
    // Optional columns follow the fixed ones in the order of the list, so the first has the index
    // kWatchlistColumns.
    const int up = kWatchlistColumns, gain = up + 1, plain = up + 2;
    const struct {
        const char* code;
        const char* gain;
    } rows[] = {{"a", "-5.50"}, {"b", "100.00"}, {"c", ""}, {"d", "20.00"}};
    for (const auto& r : rows) {
        const int row = table.AppendRow();
        table.SetText(row, kColCode, r.code);
        table.SetText(row, kColPrevClose, "10.00");
        table.SetText(row, kColHigh, "10.50");
        table.SetText(row, up, "11.00");
        table.SetText(row, gain, r.gain);
        table.SetText(row, plain, "-3");
    }
    // The limit of 11.00 is coloured against the previous close of 10.00 and the gain by its own
    // sign, while the plain -3 stays black in spite of its sign.
    const CellLook upLook = LookOfCell(table, 0, up);
    EXPECT_EQ(upLook.colour, FigureColour::Red);  // above the previous close
    EXPECT_EQ(upLook.align, CellAlign::Right);
    EXPECT_EQ(LookOfCell(table, 0, gain).colour, FigureColour::Green);
    EXPECT_EQ(LookOfCell(table, 1, gain).colour, FigureColour::Red);
    EXPECT_EQ(LookOfCell(table, 2, gain).text, "");
    EXPECT_EQ(LookOfCell(table, 0, plain).colour, FigureColour::Black);
    EXPECT_EQ(LookOfCell(table, 0, plain).text, "-3");
    // The column after the watchlist's own is no hall 开盘 column here.
    table.SetText(0, kColHigh, "");
    // The high of row a is now empty, which makes it a row without data, but its optional cell
    // still shows the figure.
    EXPECT_EQ(LookOfCell(table, 0, up).text, "11.00");

    QuoteListSorter sorter;
    // SortedRows gives the new order and Reorder applies it to the table. Row a has a gain of
    // -5.50, but it lost its high above, so it goes behind row c, which has data and merely lacks
    // this figure.
    table.Reorder(sorter.SortedRows(table, AllRows(table), gain, "desc"));
    std::vector<std::string> codes;
    for (int row = 0; row < table.RowCount(); ++row) codes.push_back(table.Text(row, kColCode));
    // By number, not text ("20.00" < "100.00"); rows without a figure last,
    // then those without data.
    EXPECT_EQ(codes, (std::vector<std::string>{"b", "d", "c", "a"}));
}

// Each shown key is followed by a bar, and no columns at all is written as a single bar. In the
// mixed setting below, plain_text must not switch on plain, and the unknown x is passed over.
TEST(OptionalColumnsTest, TheSettingNamesTheShownColumns) {
    const struct {
        std::vector<bool> shown;
        const char* setting;
    } cases[] = {{{false, false, false}, "|"},
                 {{true, false, true}, "limit_up|plain|"},
                 {{false, true, false}, "gain|"}};
    for (const auto& c : cases) {
        EXPECT_EQ(OptionalColumnsSetting(kColumns, c.shown), c.setting);
        EXPECT_EQ(ShownOptionalColumns(kColumns, c.setting), c.shown) << c.setting;
    }
    // Whole words only, in any order; unknown words and a missing setting
    // show nothing more.
    EXPECT_EQ(ShownOptionalColumns(kColumns, "plain_text|gain|x|"),
              (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ShownOptionalColumns(kColumns, ""), (std::vector<bool>{false, false, false}));
}

// One stock is held, one was sold out and one was not traded. The book opens on 2024-03-15, so the
// trades of the 14th count as held from before today.
TEST(OptionalColumnsTest, HoldingColumnsShowHeldStocksAtTheirPrice) {
    TempFolder folder;
    PortfolioBook book;
    ASSERT_EQ(book.Open(folder / "portfolio.db", 1710469230), StoreState::Ready);
    ASSERT_EQ(book.Add({"sh600000", "2024-03-14", "10:00:00", TradeSide::Buy, 10, 1000, 5}).fault,
              TradeFault::None);
    ASSERT_EQ(book.Add({"sz000001", "2024-03-14", "10:00:00", TradeSide::Buy, 8, 100, 5}).fault,
              TradeFault::None);
    ASSERT_EQ(book.Add({"sz000001", "2024-03-14", "11:00:00", TradeSide::Sell, 9, 100, 5}).fault,
              TradeFault::None);

    QuoteRowTable table(kWatchlistColumns, WatchlistOptionalColumns());
    // The first code is in upper case while the book has it in lower case; the row must find its
    // position all the same.
    for (const char* code : {"SH600000", "sz000001", "sh600036"})
        table.SetText(table.AppendRow(), kColCode, code);
    const int shares = table.ColumnOfKey(kSharesColumnKey);
    const int profit = table.ColumnOfKey(kHoldingProfitColumnKey);
    // Just row 0 changes. Shares and cost, (10000 + 5) / 1000 = 10.005, need no price; the profit
    // cell stays empty until there is one, so that it does not show a figure based on nothing.
    EXPECT_EQ(UpdateHoldingColumns(table, book), std::vector<int>{0});
    EXPECT_EQ(table.Text(0, shares), "1000");
    EXPECT_EQ(table.Text(0, table.ColumnOfKey(kCostColumnKey)), "10.005");
    EXPECT_EQ(table.Text(0, profit), "");  // no price yet
    EXPECT_EQ(table.Text(1, shares), "");  // sold out

    book.SetQuote("sh600000", 10.5, 10.8);
    // Given a code, the update is limited to that stock. The profit is 1000 * 10.8 - 10005 = 795,
    // and today's is 1000 * (10.8 - 10.5) = 300.
    EXPECT_EQ(UpdateHoldingColumns(table, book, "sh600000"), std::vector<int>{0});
    EXPECT_EQ(table.Text(0, profit), "795.00");
    EXPECT_EQ(table.Number(0, profit), 795);
    EXPECT_EQ(table.Text(0, table.ColumnOfKey(kTodayProfitColumnKey)), "300.00");
    // Running it again finds every cell as it should be and reports no row, so a caller can tell
    // that nothing moved.
    EXPECT_TRUE(UpdateHoldingColumns(table, book).empty());  // nothing new
}
