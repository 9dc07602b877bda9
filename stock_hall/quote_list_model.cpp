/*
 * Presents a table of GBK texts to Qt views, converting to and from Unicode at its edges. Every
 * change to the table is paired here with the signal that tells the views, so rows must not be
 * altered behind the model's back. The table has one column more than the views see: sorting
 * writes the old row numbers there and reads them back to move the persistent indexes, and with
 * them selections, along with their rows.
 */
#include "stock_hall/quote_list_model.h"

#include <QColor>
#include <vector>

#include "app/gbk_text.h"
#include "app/text_utils.h"
#include "stock_hall/quote_colours.h"

namespace {

QString FromGbk(const std::string& text) {
    return QString::fromStdString(GbkToUtf8(text));
}

Qt::Alignment AlignmentOf(CellAlign align) {
    switch (align) {
        case CellAlign::Centre:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case CellAlign::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case CellAlign::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// With 12 titles the hidden key column is number 12 and the table 13 wide. The members must be
// declared in this order, as each size is taken from the one before.
QuoteListModel::QuoteListModel(QStringList titles, QObject* parent)
    : QAbstractTableModel(parent),
      titles_(std::move(titles)),
      keyColumn_(static_cast<int>(titles_.size())),
      table_(keyColumn_ + 1) {}

int QuoteListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for children of a cell; a flat table has none.
    return parent.isValid() ? 0 : table_.RowCount();
}

int QuoteListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : keyColumn_;
}

QVariant QuoteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row(), column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return FromGbk(LookOfCell(table_, row, column).text);
        case Qt::ForegroundRole:
            return QuoteColour(LookOfCell(table_, row, column).colour);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(AlignmentOf(LookOfCell(table_, row, column).align));
        // Gives the cell's number and, in the next role, its stored text, both without the display
        // rules of LookOfCell.
        case NumberRole:
            return table_.Number(row, column);
        case StoredTextRole:
            return FromGbk(table_.Text(row, column));
        default:
            return {};
    }
}

QVariant QuoteListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= keyColumn_) return {};
    if (role == Qt::DisplayRole) return titles_[section];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

int QuoteListModel::AppendRow() {
    const int row = table_.RowCount();
    // Qt requires the announcement before the rows change and the closing call after it.
    beginInsertRows({}, row, row);
    table_.AppendRow();
    endInsertRows();
    return row;
}

void QuoteListModel::RemoveRow(int row) {
    if (row < 0 || row >= table_.RowCount()) return;
    beginRemoveRows({}, row, row);
    table_.RemoveRow(row);
    endRemoveRows();
    // Every later row's serial number moved up by one.
    if (row < table_.RowCount())
        emit dataChanged(index(row, kColSerial), index(table_.RowCount() - 1, kColSerial));
}

void QuoteListModel::SwapRows(int a, int b) {
    if (a < 0 || b < 0 || a >= table_.RowCount() || b >= table_.RowCount()) return;
    table_.SwapRows(a, b);
    // Only contents are reported as changed: persistent indexes, and so a selection, stay at their
    // positions and do not follow the swapped rows.
    emit dataChanged(index(a, 0), index(a, keyColumn_ - 1));
    emit dataChanged(index(b, 0), index(b, keyColumn_ - 1));
}

void QuoteListModel::SetText(int row, int column, const std::string& text) {
    if (column < 0 || column >= keyColumn_ || row < 0 || row >= table_.RowCount()) return;
    // An unchanged text sends no signal, so repeated quotes cause no repaint.
    if (table_.Text(row, column) == text) return;
    table_.SetText(row, column, text);
    // The previous close colours the prices and the high decides whether the
    // figures show at all: those change the look of the row's figures.
    if (column == kColPrevClose || column == kColHigh) {
        emit dataChanged(index(row, kColPrice), index(row, keyColumn_ - 1));
    } else {
        emit dataChanged(index(row, column), index(row, column));
    }
}

// Runs sort between the layout signals and carries persistent indexes along. If rows A, B, C end
// as C, A, B, the keys read 2, 0, 1, so newRowOf is 1, 2, 0 and an index on A moves from row 0 to
// row 1. This holds only if sort moves the key column with the rest of each row.
template <typename Sort>
void QuoteListModel::SortKeepingIndexes(Sort sort) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    for (int row = 0; row < table_.RowCount(); ++row)
        table_.SetText(row, keyColumn_, std::to_string(row));
    const bool sorted = sort();
    // When sort declines, the rows have not moved and the indexes stay, but layoutChanged must
    // still follow to close the announcement.
    if (sorted) {
        std::vector<int> newRowOf(static_cast<std::size_t>(table_.RowCount()));
        for (int row = 0; row < table_.RowCount(); ++row) {
            newRowOf[static_cast<std::size_t>(ParseInt(table_.Text(row, keyColumn_)))] = row;
        }
        // These still hold the rows from before the sort, as only the table has changed so far.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before) {
            after << index(newRowOf[static_cast<std::size_t>(old.row())], old.column());
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void QuoteListModel::SortByColumn(int column, const std::string& mode) {
    SortKeepingIndexes([&] {
        // Counted as sorted in any case; if the order stayed the same, the mapping leaves each
        // index where it was.
        sorter_.SortByColumn(table_, column, mode);
        return true;
    });
}

bool QuoteListModel::SortByTitle(const QString& text) {
    std::vector<std::string> titles;
    // The sorter compares GBK texts, so both the titles and the chosen entry are converted.
    for (const QString& title : titles_) titles.push_back(Utf8ToGbk(title.toStdString()));
    bool sorted = false;
    SortKeepingIndexes([&] {
        // Kept outside the lambda because the caller also needs to know whether the text named a
        // sort.
        sorted = sorter_.SortByTitle(table_, titles, Utf8ToGbk(text.toStdString()));
        return sorted;
    });
    return sorted;
}
