/*
 * Copies main-force figures from the stock directory into the quote rows that carry an entry's
 * exact code.
 */
#include "quote_list/main_force_column.h"

#include <string>

#include "quote_list/quote_row_table.h"
#include "quotes/stock_directory.h"

std::vector<int> UpdateMainForceColumn(QuoteRowTable& rows, const StockDirectory& directory) {
    std::vector<int> changed;
    for (int row = 0; row < rows.RowCount(); ++row) {
        const std::string& code = rows.Text(row, kColCode);
        const DirectoryEntry* entry = directory.Find(code);
        // Find also answers a six-digit code; the row's code must be the entry's.
        if (entry == nullptr || entry->code != code) continue;
        const std::string figure = directory.MainForceNet(*entry);
        // Equal texts are passed over, so a second run with the same figures returns no rows; an
        // empty figure still replaces an old number.
        if (figure == rows.Text(row, kColMainForce)) continue;
        rows.SetText(row, kColMainForce, figure);
        changed.push_back(row);
    }
    return changed;
}
