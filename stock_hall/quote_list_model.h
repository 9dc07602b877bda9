#pragma once
// A QuoteRowTable shown through Qt's model interface: the text, colour and
// alignment that LookOfCell gives, and the raw number under NumberRole. Every
// change goes through the model, so a view hears of exactly the cells that
// changed; a sort moves the view's selection with its rows.
#include <QAbstractTableModel>
#include <QStringList>
#include <string>

#include "stock_hall/quote_list_rules.h"
#include "stock_hall/quote_row_table.h"

class QuoteListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int NumberRole = Qt::UserRole + 1;
    // The cell's text as stored (GBK converted), before LookOfCell.
    static constexpr int StoredTextRole = Qt::UserRole + 2;

    explicit QuoteListModel(QStringList titles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const QuoteRowTable& Table() const { return table_; }
    const std::string& Text(int row, int column) const { return table_.Text(row, column); }

    int AppendRow();
    void RemoveRow(int row);
    void SwapRows(int a, int b);
    // Stores a GBK text; a text equal to the stored one changes nothing.
    void SetText(int row, int column, const std::string& text);

    // mode as QuoteListSorter::SortByColumn: "asc", "desc" or toggling.
    void SortByColumn(int column, const std::string& mode);
    // "现价 ↑" and the like (UTF-8); false when nothing was sorted.
    bool SortByTitle(const QString& text);

private:
    // Runs a sort of the table and moves persistent indexes with the rows.
    template <typename Sort>
    void SortKeepingIndexes(Sort sort);

    QStringList titles_;
    // One column more than shown: the sort writes each row's index there, so
    // the new order can be read back after the core has sorted.
    int keyColumn_;
    QuoteRowTable table_;
    QuoteListSorter sorter_;
};
