#pragma once
// The rows of a quote list (the watchlist: 11 columns; the stock hall: 12), as
// column texts, then the list's optional columns. The number of a numeric cell
// is parsed once when the cell is set and kept beside its text, so sorting and
// colouring never parse again.
#include <string>
#include <vector>

#include "quote_list/optional_columns.h"

enum QuoteColumn : int {
    kColSerial = 0,     // 序号: one space; shown as row index + 1
    kColCode = 1,       // 代码: the StockCode
    kColName = 2,       // 名称: code#name (hall) or the whole WatchEntry (watchlist)
    kColPrice = 3,      // 现价
    kColChange = 4,     // 涨幅, percent
    kColPrevClose = 5,  // 昨收
    kColHigh = 6,       // 最高: empty while the stock has no data
    kColLow = 7,        // 最低
    kColAverage = 8,    // 均价
    kColMainForce = 9,  // 主力净, yuan as received
    kColIndustry = 10,  // 行业
    kColOpen = 11,      // 开盘 (hall only)
};

inline constexpr int kWatchlistColumns = 11;
inline constexpr int kHallColumns = 12;

class QuoteRowTable {
public:
    // columnCount columns of fixed roles (kCol...), then the optional ones.
    explicit QuoteRowTable(int columnCount, std::vector<OptionalColumn> optional = {})
        : baseColumns_(columnCount),
          columnCount_(columnCount + static_cast<int>(optional.size())),
          optional_(std::move(optional)) {}

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return columnCount_; }
    int BaseColumnCount() const { return baseColumns_; }
    const std::vector<OptionalColumn>& OptionalColumns() const { return optional_; }
    // The optional column at column, or none for a column of fixed role.
    const OptionalColumn* OptionalAt(int column) const;
    // The column of the optional column with key, or -1.
    int ColumnOfKey(const std::string& key) const;

    // Text of a cell; the empty text for a cell outside the table.
    const std::string& Text(int row, int column) const;
    // The number of a cell (C library atof rules: "" and non-numbers are 0).
    double Number(int row, int column) const;
    void SetText(int row, int column, const std::string& text);

    // A new last row with column 0 one space and every other column empty;
    // returns its index.
    int AppendRow();
    void InsertRow(int at);
    void RemoveRow(int row);
    void SwapRows(int a, int b);
    void Clear() { rows_.clear(); }

    // Reorders rows: order[i] is the old index of the row that becomes row i.
    void Reorder(const std::vector<int>& order);

private:
    struct Cell {
        std::string text;
        double number = 0;
    };
    using Row = std::vector<Cell>;
    bool Valid(int row, int column) const;

    int baseColumns_;
    int columnCount_;
    std::vector<OptionalColumn> optional_;
    std::vector<Row> rows_;
};
