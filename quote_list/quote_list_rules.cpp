/*
 * Decides the shown text, colour and alignment of a quote cell and the order of rows after a sort,
 * reading the table without changing it. LookOfCell settles the serial column first, hands
 * optional columns to LookOfOptionalCell and splits the rest into text and figures by
 * IsNumericColumn, which also picks number or text comparison for sorting. SortedRowsByTitle turns
 * a title and arrow into a column and a mode for SortedRows, whose sorted result ends in
 * MoveEmptyRowsToEnd. Row lists hold table indexes, and the sorter keeps one direction per column
 * between calls.
 */
#include "quote_list/quote_list_rules.h"

#include <algorithm>
#include <numeric>

#include "base/gbk_text.h"
#include "base/text_utils.h"
#include "quotes/shown_names.h"

std::string NamePart(const std::string& text) {
    const std::size_t first = text.find('#');
    if (first == std::string::npos) return text;
    const std::size_t second = text.find('#', first + 1);
    return text.substr(first + 1,
                       second == std::string::npos ? std::string::npos : second - first - 1);
}

namespace {

// Every optional column holds a number; of the fixed ones, the figures.
bool IsNumericColumn(const QuoteRowTable& table, int column) {
    if (table.OptionalAt(column) != nullptr) return true;
    return column >= kColPrice && column <= kColOpen && column != kColIndustry;
}

CellLook LookOfOptionalCell(const QuoteRowTable& table, int row, int column,
                            const OptionalColumn& optional) {
    CellLook look{table.Text(row, column), FigureColour::Black, CellAlign::Right};
    if (look.text.empty()) return look;
    const double number = table.Number(row, column);
    switch (optional.look) {
        case OptionalLook::AgainstPrevClose:
            look.colour = ColourAgainst(number, table.Number(row, kColPrevClose));
            break;
        case OptionalLook::BySign:
            look.colour = ColourAgainst(number, 0);
            look.text = RiseSign(number, 0) + look.text;
            break;
        case OptionalLook::Plain:
            break;
    }
    return look;
}

}  // namespace

CellLook LookOfCell(const QuoteRowTable& table, int row, int column, int position) {
    CellLook look;
    const std::string& text = table.Text(row, column);
    const double number = table.Number(row, column);
    if (column == kColSerial) {
        // Table row 7 shown first in a filtered list has position 0 and gets "1"; with position -1
        // it gets "8".
        look.text = std::to_string((position < 0 ? row : position) + 1);
        look.align = CellAlign::Centre;
        return look;
    }
    // Must come before the fixed figures: IsNumericColumn is true for optional columns too, and
    // they would then show "-" while the high is empty.
    if (const OptionalColumn* optional = table.OptionalAt(column))
        return LookOfOptionalCell(table, row, column, *optional);
    if (!IsNumericColumn(table, column)) {
        look.text =
            column == kColName ? ShownName(table.Text(row, kColCode), NamePart(text)) : text;
        return look;
    }
    look.align = CellAlign::Right;
    // The high stands for the whole row: while it is empty, even a figure that has a text shows
    // "-", in the default black.
    if (table.Text(row, kColHigh).empty()) {
        look.text = "-";
        return look;
    }
    look.text = text;
    switch (column) {
        case kColPrice:
        case kColHigh:
        case kColLow:
        case kColAverage:
        case kColOpen:
            look.colour = ColourAgainst(number, table.Number(row, kColPrevClose));
            break;
        case kColChange:
            look.colour = ColourAgainst(number, 0);
            look.text = RiseSign(number, 0) + look.text + "%";
            break;
        case kColMainForce:
            look.colour = ColourAgainst(number, 0);
            // The amount is formatted from the number, and an empty text has the number 0, so
            // without this test a blank would show as an amount of 0.
            if (!text.empty()) look.text = RiseSign(number, 0) + FormatAmount(number);
            break;
        default:
            break;
    }
    return look;
}

int CompareRows(const QuoteRowTable& table, int a, int b, int column) {
    const std::string& ta = table.Text(a, column);
    const std::string& tb = table.Text(b, column);
    if (column == kColName) return GbkCompareNoCase(NamePart(ta), NamePart(tb));
    if (ta.empty()) return 0;
    if (IsNumericColumn(table, column)) {
        const double x = table.Number(a, column), y = table.Number(b, column);
        return x > y ? 1 : (x < y ? -1 : 0);
    }
    return GbkCompareNoCase(ta, tb);
}

std::vector<int> QuoteListSorter::SortedRows(const QuoteRowTable& table, std::vector<int> rows,
                                             int column, const std::string& mode) {
    if (column < 0 || column >= static_cast<int>(directions_.size())) return rows;
    bool ascending;
    unsigned char& flag = directions_[static_cast<std::size_t>(column)];
    if (mode.find("desc") != std::string::npos) {
        ascending = false;
        flag = 1;
    } else if (mode.find("asc") != std::string::npos) {
        ascending = true;
        flag = 0;
    } else {
        // Flag 1 means the next toggle ascends. It starts at 1, so the first click ascends and
        // leaves 0, the second descends and leaves 1; an explicit "desc" or "asc" sets the flag so
        // that the next toggle goes the other way.
        ascending = flag == 1;
        flag = ascending ? 0 : 1;
    }
    // An empty text compares equal to everything, which is no ordering a sort
    // may rely on; those rows, whose place is open, go after the others.
    const bool byName = column == kColName;
    // Text columns compare as CompareRows does, on a lower-cased copy of each
    // row's text made once rather than twice per comparison.
    std::vector<std::string> keys;
    // Keys are indexed by table row, not by place in rows, because the comparator receives row
    // indexes. For a numeric column keys stays empty, which sends the comparator to CompareRows.
    if (!IsNumericColumn(table, column)) {
        keys.resize(static_cast<std::size_t>(table.RowCount()));
        for (const int row : rows) {
            const std::string& text = table.Text(row, column);
            keys[static_cast<std::size_t>(row)] = GbkAsciiLower(byName ? NamePart(text) : text);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const bool emptyA = !byName && table.Text(a, column).empty();
        const bool emptyB = !byName && table.Text(b, column).empty();
        // Decided before the direction is applied, so empty texts follow the others when
        // descending as well; two empty ones tie and keep their incoming order.
        if (emptyA || emptyB) return !emptyA && emptyB;
        const int result =
            keys.empty()
                ? CompareRows(table, a, b, column)
                : keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
        // Turning the test round rather than reversing the result keeps tied rows in their
        // incoming order in both directions.
        return ascending ? result < 0 : result > 0;
    });
    return MoveEmptyRowsToEnd(table, std::move(rows), kColHigh);
}

std::optional<std::vector<int>> QuoteListSorter::SortedRowsByTitle(
    const QuoteRowTable& table, std::vector<int> rows, const std::vector<std::string>& titles,
    const std::string& text) {
    const std::size_t space = text.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string title = text.substr(0, space);
    const std::string arrow = text.substr(space + 1);
    const auto found = std::find(titles.begin(), titles.end(), title);
    if (found == titles.end()) return std::nullopt;
    static const std::string kUp = Gbk("↑"), kDown = Gbk("↓");
    if (arrow != kUp && arrow != kDown) return std::nullopt;
    // The place in titles is taken as the column, so titles must list the columns in table order.
    return SortedRows(table, std::move(rows), static_cast<int>(found - titles.begin()),
                      arrow == kUp ? "asc" : "desc");
}

std::vector<int> AllRows(const QuoteRowTable& table) {
    std::vector<int> rows(static_cast<std::size_t>(table.RowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// Rows 0 to 4 with 1 and 3 empty become 0, 2, 4, 3, 1. A second call would turn the tail back to
// 1, 3, so repeating it changes the order.
std::vector<int> MoveEmptyRowsToEnd(const QuoteRowTable& table, std::vector<int> rows, int column) {
    // The walk from the last row appends each empty row, so they end reversed.
    const auto firstEmpty = std::stable_partition(
        rows.begin(), rows.end(), [&](int row) { return !table.Text(row, column).empty(); });
    std::reverse(firstEmpty, rows.end());
    return rows;
}
