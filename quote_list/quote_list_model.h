#pragma once
// A QuoteRowTable shown through Qt's model interface: the text, colour and
// alignment that LookOfCell gives, and the raw number under NumberRole.
//
// The table belongs to the owner (the watchlist, the hall). The model shows
// either every row of the table in its order, or a list of its rows (a filter
// or search over a large table), without copying them. The owner reports what
// it changed: the cells of rows (CellsChanged, which the core's updates
// return), rows added to the shown list (AppendShownRows), or anything else
// (RowsReset). A sort reorders the table (all rows) or the shown list and
// moves the view's selection with its rows.
#include <QAbstractTableModel>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "quote_list/quote_list_rules.h"
#include "quote_list/quote_row_table.h"

class QuoteListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int NumberRole = Qt::UserRole + 1;
    // The cell's text as stored (GBK converted), before LookOfCell.
    static constexpr int StoredTextRole = Qt::UserRole + 2;

    QuoteListModel(QStringList titles, QuoteRowTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const QuoteRowTable& Table() const { return table_; }
    // The table row shown as row, or -1.
    int TableRow(int row) const;
    // The row that shows tableRow, or -1 when it is not shown.
    int ShownRow(int tableRow) const;
    // Text of the table row shown as row.
    const std::string& Text(int row, int column) const {
        return table_.Text(TableRow(row), column);
    }

    // Appends a row to the table (every row shown) and shows it.
    int AppendRow();
    // Stores a GBK text into the shown row; a text equal to the stored one
    // changes nothing.
    void SetText(int row, int column, const std::string& text);

    // The owner changed columns first..last of these table rows.
    void CellsChanged(const std::vector<int>& tableRows, int firstColumn, int lastColumn);
    // The owner added, removed or moved rows in the table (every row shown).
    void RowsReset();

    // From now on only these table rows are shown, in this order.
    void ShowRows(std::vector<int> tableRows);
    // Every row of the table again, in the table's order.
    void ShowAllRows();
    // The owner appended rows to the table that the shown list takes too.
    void AppendShownRows(const std::vector<int>& tableRows);
    bool ShowsAllRows() const { return !shown_.has_value(); }

    // Shown rows whose text in column is empty go to the end, in reverse order.
    void MoveEmptyRowsToEnd(int column);
    // mode as QuoteListSorter::SortedRows: "asc", "desc" or toggling.
    void SortByColumn(int column, const std::string& mode);
    // "现价 ↑" and the like (UTF-8); false when nothing was sorted.
    bool SortByTitle(const QString& text);

private:
    std::vector<int> ShownTableRows() const;
    // Puts the sorted table rows in place and moves persistent indexes along.
    void ApplyOrder(const std::vector<int>& order);
    void NoteCellChanged(int row, int column);
    void IndexShownRows();

    QStringList titles_;
    QuoteRowTable& table_;
    QuoteListSorter sorter_;
    // The shown table rows, or none while every row of the table is shown.
    std::optional<std::vector<int>> shown_;
    // shownRowOf_[tableRow] = the shown row, or -1; kept with shown_.
    std::vector<int> shownRowOf_;
};
