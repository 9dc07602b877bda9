/*
 * Fills the main force column of a quote table from a stock directory and checks which rows it
 * touches. The directory takes its records by six-digit code, while table rows carry the market
 * prefix, so the update has to match the two. Rows it cannot match keep their text, and the result
 * lists the rows whose text changed.
 */
#include "quote_list/main_force_column.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quote_list/quote_row_table.h"
#include "tests/support/small_market.h"

TEST(MainForceColumnTest, RowsOfDirectoryCodesTakeTheirFigure) {
    StockDirectory directory;
    LoadSmallMarket(directory);
    directory.ApplyMainForceRecord("600000", "-20000");
    // The index sh000001 has the same six digits, yet the figure goes to sz000001 alone.
    directory.ApplyMainForceRecord("000001", "5000");
    const struct {
        std::string code;
        std::string before;
        std::string after;
    } rows[] = {
        {"sh600000", "", "-20000"}, {"sz000001", "5000", "5000"},  // unchanged
        {"sh000001", "7", ""},                                     // the index has no figure
        {"sh999999", "old", "old"},                                // not in the directory
        {"600000", "old", "old"},    // a six-digit code is not a row code
        {"SH600000", "old", "old"},  // codes compare exactly
    };
    QuoteRowTable table(kWatchlistColumns);
    for (const auto& row : rows) {
        const int index = table.AppendRow();
        table.SetText(index, kColCode, row.code);
        table.SetText(index, kColMainForce, row.before);
    }
    // Row 1 is matched too but already shows 5000, so it is not reported; row 2 counts because its
    // old text was cleared.
    EXPECT_EQ(UpdateMainForceColumn(table, directory), (std::vector<int>{0, 2}));
    for (int i = 0; i < table.RowCount(); ++i) {
        EXPECT_EQ(table.Text(i, kColMainForce), rows[i].after) << rows[i].code;
    }
    // The cell also yields its text as a number.
    EXPECT_EQ(table.Number(0, kColMainForce), -20000);
}
