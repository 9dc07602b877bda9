/*
 * Fills the holdings cells of quote rows from the portfolio book, clears them for stocks not held,
 * and reports the rows that changed.
 */
#include "quote_list/holding_columns.h"

#include <array>

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "portfolio/portfolio_book.h"
#include "quote_list/quote_row_table.h"

std::vector<int> UpdateHoldingColumns(QuoteRowTable& rows, const PortfolioBook& book,
                                      const std::string& code) {
    const std::array<int, 4> columns = {
        rows.ColumnOfKey(kSharesColumnKey), rows.ColumnOfKey(kCostColumnKey),
        rows.ColumnOfKey(kTodayProfitColumnKey), rows.ColumnOfKey(kHoldingProfitColumnKey)};
    std::vector<int> changed;
    for (int row = 0; row < rows.RowCount(); ++row) {
        const std::string rowCode = GbkAsciiLower(rows.Text(row, kColCode));
        // Only the row's code is lowered, so code must come in lower case to match.
        if (!code.empty() && rowCode != code) continue;
        // These start empty, so a stock that is sold out or unknown to the book has its old texts
        // cleared below.
        std::array<std::string, 4> texts;
        const Position* position = book.PositionOf(rowCode);
        if (position != nullptr && position->figures.shares > 0) {
            const HoldingFigures& figures = position->figures;
            texts[0] = std::to_string(figures.shares);
            texts[1] = FormatFixed(figures.cost, 3);
            if (position->priced) {
                texts[2] = FormatFixed(figures.todayProfit, 2);
                texts[3] = FormatFixed(figures.holdingProfit, 2);
            }
        }
        bool rowChanged = false;
        // texts follows the order of columns: shares, cost, today's profit, holding profit. A
        // negative index is a column the table lacks.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] < 0 || rows.Text(row, columns[i]) == texts[i]) continue;
            rows.SetText(row, columns[i], texts[i]);
            rowChanged = true;
        }
        if (rowChanged) changed.push_back(row);
    }
    return changed;
}
