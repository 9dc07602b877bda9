#pragma once
// How a quote list sorts and shows its cells, without any window: the column
// roles, the direction that a header click toggles per column, the comparison,
// the rule that rows without data go last, and the colour and text of a cell.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "quote_list/quote_row_table.h"
#include "quotes/figure_colour.h"

// The name part of a column-2 text: after the first "#" up to the next "#"
// (or the end); the whole text when it has no "#".
std::string NamePart(const std::string& text);

enum class CellAlign { Left, Centre, Right };

struct CellLook {
    std::string text;  // GBK, as shown
    FigureColour colour = FigureColour::Black;
    CellAlign align = CellAlign::Left;
};

// What cell (row, column) shows: "%d" of its place in the list + 1 in column 0
// (position, the row itself when every row is shown), the name part in
// column 2 (as the look shows names; in the discreet look a "+" before a
// rise of columns 4, 9 and the optional columns by sign), FormatAmount in
// column 9, "%" after column 4, "-" in every numeric column while the row's high (column 6) is
// empty; red/green against the previous close (columns 3, 6, 7, 8, 11) or against 0 (columns 4, 9).
// An optional column shows its text as it is, right-aligned, coloured by its look.
CellLook LookOfCell(const QuoteRowTable& table, int row, int column, int position = -1);

class QuoteListSorter {
public:
    QuoteListSorter() { directions_.fill(1); }

    // rows (row indexes of table) in their sorted order by column: mode
    // containing "desc" sorts descending, else containing "asc" ascending,
    // else it toggles like a header click. Rows whose text in column is empty
    // follow the others; then MoveEmptyRowsToEnd by the high (column 6).
    std::vector<int> SortedRows(const QuoteRowTable& table, std::vector<int> rows, int column,
                                const std::string& mode);
    // "现价 ↑" / "主力净 ↓" (GBK): the title before the first space is looked
    // up among titles (first exact match), the arrow after it must be exactly
    // "↑" or "↓". Anything else gives nothing and changes no direction.
    std::optional<std::vector<int>> SortedRowsByTitle(const QuoteRowTable& table,
                                                      std::vector<int> rows,
                                                      const std::vector<std::string>& titles,
                                                      const std::string& text);

private:
    std::array<unsigned char, 200> directions_;
};

// Every row of table in its order: 0, 1, ... RowCount() - 1.
std::vector<int> AllRows(const QuoteRowTable& table);

// rows whose text in column is empty go to the end, in reverse order.
std::vector<int> MoveEmptyRowsToEnd(const QuoteRowTable& table, std::vector<int> rows, int column);

// Compares rows a and b by column c as the sort does (ascending): -1, 0 or 1.
int CompareRows(const QuoteRowTable& table, int a, int b, int column);
