/*
 * Stores a quote list's cells, each a text with the number parsed from it, behind range checks.
 * Reads outside the table give an empty text or 0, and SetText there does nothing. Column numbers
 * run through the fixed columns first and the optional ones after them, and every row has one cell
 * per column.
 */
#include "quote_list/quote_row_table.h"

#include <utility>

#include "base/text_utils.h"

namespace {
// Text returns a reference, so its answer for a cell outside the table needs a string that
// outlives the call.
const std::string kEmpty;
}

const OptionalColumn* QuoteRowTable::OptionalAt(int column) const {
    if (column < baseColumns_ || column >= columnCount_) return nullptr;
    return &optional_[static_cast<std::size_t>(column - baseColumns_)];
}

int QuoteRowTable::ColumnOfKey(const std::string& key) const {
    for (std::size_t i = 0; i < optional_.size(); ++i) {
        if (optional_[i].key == key) return baseColumns_ + static_cast<int>(i);
    }
    return -1;
}

bool QuoteRowTable::Valid(int row, int column) const {
    return row >= 0 && row < RowCount() && column >= 0 && column < columnCount_;
}

const std::string& QuoteRowTable::Text(int row, int column) const {
    return Valid(row, column)
               ? rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].text
               : kEmpty;
}

double QuoteRowTable::Number(int row, int column) const {
    return Valid(row, column)
               ? rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].number
               : 0;
}

void QuoteRowTable::SetText(int row, int column, const std::string& text) {
    if (!Valid(row, column)) return;
    Cell& cell = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    cell.text = text;
    cell.number = ParseDouble(text);
}

int QuoteRowTable::AppendRow() {
    InsertRow(RowCount());
    return RowCount() - 1;
}

void QuoteRowTable::InsertRow(int at) {
    // An index out of range appends the row instead of being refused.
    if (at < 0 || at > RowCount()) at = RowCount();
    Row row(static_cast<std::size_t>(columnCount_));
    if (columnCount_ > 0) row[0].text = " ";
    rows_.insert(rows_.begin() + at, std::move(row));
}

void QuoteRowTable::RemoveRow(int row) {
    if (row >= 0 && row < RowCount()) rows_.erase(rows_.begin() + row);
}

void QuoteRowTable::SwapRows(int a, int b) {
    if (a >= 0 && a < RowCount() && b >= 0 && b < RowCount())
        std::swap(rows_[static_cast<std::size_t>(a)], rows_[static_cast<std::size_t>(b)]);
}

// With order {2, 0, 1} old row 2 becomes row 0. Each old index must occur exactly once, since a
// row is moved out when it is taken and a repeat would find it emptied.
void QuoteRowTable::Reorder(const std::vector<int>& order) {
    if (static_cast<int>(order.size()) != RowCount()) return;
    std::vector<Row> reordered;
    reordered.reserve(rows_.size());
    for (const int old : order)
        reordered.push_back(std::move(rows_[static_cast<std::size_t>(old)]));
    rows_ = std::move(reordered);
}
