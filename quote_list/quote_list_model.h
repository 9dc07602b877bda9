#pragma once
// A QuoteRowTable shown through Qt's model interface: the text, colour and
// alignment that LookOfCell gives, and the raw number under NumberRole. The
// table belongs to the owner (the watchlist, the hall). Cells set through the
// model, or reported with NoteRowChanges, reach the view cell by cell; a
// change of rows done elsewhere is reported with RowsReset. A sort moves the
// view's selection with its rows.
#include <QAbstractTableModel>
#include <QStringList>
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
    const std::string& Text(int row, int column) const { return table_.Text(row, column); }

    int AppendRow();
    // Stores a GBK text; a text equal to the stored one changes nothing.
    void SetText(int row, int column, const std::string& text);

    // The texts of a row, to hand back to NoteRowChanges after the owner
    // changed the row in the table.
    std::vector<std::string> RowTexts(int row) const;
    void NoteRowChanges(int row, const std::vector<std::string>& before);
    // The owner added, removed or moved rows in the table.
    void RowsReset();

    // mode as QuoteListSorter::SortByColumn: "asc", "desc" or toggling.
    void SortByColumn(int column, const std::string& mode);
    // "现价 ↑" and the like (UTF-8); false when nothing was sorted.
    bool SortByTitle(const QString& text);

private:
    // Runs a sort of the table and moves persistent indexes with the rows.
    template <typename Sort>
    void SortKeepingIndexes(Sort sort);

    void NoteCellChanged(int row, int column);

    QStringList titles_;
    QuoteRowTable& table_;
    QuoteListSorter sorter_;
};
