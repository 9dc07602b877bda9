/*
 * Presents a QuoteRowTable to Qt, either whole or as a chosen list of its rows. shown_ leads from
 * a row on screen to a table row and shownRowOf_ leads back; without shown_ the two numbers are
 * the same. Cells are read from the table on demand, so code that writes to the table directly
 * must report it through CellsChanged, RowsReset or AppendShownRows. Each sort ends in ApplyOrder,
 * which changes the order and carries the selection along.
 */
#include "quote_list/quote_list_model.h"

#include <QColor>

#include "base/gbk_text.h"
#include "quote_list/quote_colours.h"

namespace {

QString Shown(const std::string& gbk) {
    return QString::fromStdString(GbkToUtf8(gbk));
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
    // Reached by Left and by a value outside the enum.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

QuoteListModel::QuoteListModel(QStringList titles, QuoteRowTable& table, QObject* parent)
    : QAbstractTableModel(parent), titles_(std::move(titles)), table_(table) {}

int QuoteListModel::rowCount(const QModelIndex& parent) const {
    // Qt asks this of cells as well; a cell in a flat table has no children.
    if (parent.isValid()) return 0;
    return shown_ ? static_cast<int>(shown_->size()) : table_.RowCount();
}

int QuoteListModel::columnCount(const QModelIndex& parent) const {
    // Hidden optional columns are counted too, as hiding is left to the header.
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

int QuoteListModel::TableRow(int row) const {
    // -1 as input gives -1 back, so a missing selection passes through unharmed.
    if (row < 0 || row >= rowCount()) return -1;
    return shown_ ? (*shown_)[static_cast<std::size_t>(row)] : row;
}

int QuoteListModel::ShownRow(int tableRow) const {
    if (tableRow < 0 || tableRow >= table_.RowCount()) return -1;
    if (!shown_) return tableRow;
    // A table row added since the map was last built lies past its end and counts as not shown.
    return tableRow < static_cast<int>(shownRowOf_.size())
               ? shownRowOf_[static_cast<std::size_t>(tableRow)]
               : -1;
}

QVariant QuoteListModel::data(const QModelIndex& index, int role) const {
    // Turns away an index that is invalid, out of range or from another model.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const int row = TableRow(index.row()), column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return Shown(LookOfCell(table_, row, column, index.row()).text);
        case Qt::ForegroundRole:
            return QuoteColour(LookOfCell(table_, row, column, index.row()).colour);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                AlignmentOf(LookOfCell(table_, row, column, index.row()).align));
        // The number and the stored text are given as the table holds them, whatever LookOfCell
        // makes of the cell on screen.
        case NumberRole:
            return table_.Number(row, column);
        case StoredTextRole:
            return Shown(table_.Text(row, column));
        default:
            return {};
    }
}

QVariant QuoteListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return titles_[section];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// Returns the row on screen, which may differ from the table's: with 3 of 10 rows shown it returns
// 3, while the new table row is 10. beginInsertRows must run before the table grows, because
// rowCount reads the live size.
int QuoteListModel::AppendRow() {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    const int tableRow = table_.AppendRow();
    if (shown_) {
        shown_->push_back(tableRow);
        IndexShownRows();
    }
    endInsertRows();
    return row;
}

void QuoteListModel::SetText(int row, int column, const std::string& text) {
    const int tableRow = TableRow(row);
    if (tableRow < 0 || column < 0 || column >= columnCount()) return;
    // An unchanged text is not announced, which spares the view a repaint.
    if (table_.Text(tableRow, column) == text) return;
    table_.SetText(tableRow, column, text);
    NoteCellChanged(row, column);
}

// Takes table rows that have already been written; those not on screen are passed over.
void QuoteListModel::CellsChanged(const std::vector<int>& tableRows, int firstColumn,
                                  int lastColumn) {
    for (const int tableRow : tableRows) {
        const int row = ShownRow(tableRow);
        if (row < 0) continue;
        // The previous close colours the prices and the high decides whether
        // the figures show at all.
        const bool figuresLook = firstColumn <= kColHigh && lastColumn >= kColPrevClose;
        // The condition above is an overlap of column ranges: if the changed one meets
        // kColPrevClose to kColHigh, everything from firstColumn to the last column is announced.
        Q_EMIT dataChanged(index(row, firstColumn),
                           index(row, figuresLook ? columnCount() - 1 : lastColumn));
    }
}

// A new previous close or high alters the look of cells whose text stays the same, so all from the
// price on are announced; a change in another column affects that cell alone.
void QuoteListModel::NoteCellChanged(int row, int column) {
    if (column == kColPrevClose || column == kColHigh) {
        Q_EMIT dataChanged(index(row, kColPrice), index(row, columnCount() - 1));
    } else {
        Q_EMIT dataChanged(index(row, column), index(row, column));
    }
}

// For a table whose rows were replaced. The chosen list stays in force, but its reverse map must
// be rebuilt for the new row count. A reset drops the view's selection.
void QuoteListModel::RowsReset() {
    beginResetModel();
    if (shown_) IndexShownRows();
    endResetModel();
}

// The order of tableRows becomes the order on screen. An empty list shows no rows, unlike
// ShowAllRows, which removes the list.
void QuoteListModel::ShowRows(std::vector<int> tableRows) {
    beginResetModel();
    shown_ = std::move(tableRows);
    IndexShownRows();
    endResetModel();
}

void QuoteListModel::ShowAllRows() {
    beginResetModel();
    shown_.reset();
    shownRowOf_.clear();
    endResetModel();
}

void QuoteListModel::AppendShownRows(const std::vector<int>& tableRows) {
    // beginInsertRows needs a last row not below the first, which an empty list could not give.
    if (tableRows.empty()) return;
    if (!shown_) {
        // Every row is shown: the rows are already counted by the table.
        RowsReset();
        return;
    }
    const int first = rowCount();
    // The last row is inclusive: two rows added to five are rows 5 to 6.
    beginInsertRows({}, first, first + static_cast<int>(tableRows.size()) - 1);
    shown_->insert(shown_->end(), tableRows.begin(), tableRows.end());
    IndexShownRows();
    endInsertRows();
}

// Needs shown_ to be set. With five table rows and shown_ {4, 1}, the map becomes {-1, 1, -1, -1,
// 0}.
void QuoteListModel::IndexShownRows() {
    shownRowOf_.assign(static_cast<std::size_t>(table_.RowCount()), -1);
    for (std::size_t row = 0; row < shown_->size(); ++row) {
        const int tableRow = (*shown_)[row];
        if (tableRow >= 0 && tableRow < table_.RowCount())
            shownRowOf_[static_cast<std::size_t>(tableRow)] = static_cast<int>(row);
    }
}

std::vector<int> QuoteListModel::ShownTableRows() const {
    return shown_ ? *shown_ : AllRows(table_);
}

// order must hold exactly the table rows now shown, each once; another row would have no old
// position and index out of range. Unfiltered, order {2, 0, 1} puts old row 2 first and makes
// newRowOfOld {1, 2, 0}.
void QuoteListModel::ApplyOrder(const std::vector<int>& order) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The old row of each shown table row, before the order takes its place.
    std::vector<int> oldRowOf(static_cast<std::size_t>(table_.RowCount()), -1);
    const std::vector<int> before = ShownTableRows();
    for (std::size_t row = 0; row < before.size(); ++row)
        oldRowOf[static_cast<std::size_t>(before[row])] = static_cast<int>(row);
    std::vector<int> newRowOfOld(before.size());
    for (std::size_t row = 0; row < order.size(); ++row)
        newRowOfOld[static_cast<std::size_t>(oldRowOf[static_cast<std::size_t>(order[row])])] =
            static_cast<int>(row);
    // A chosen list is reordered by itself and the table stays as it is. Without one the table's
    // own rows move, so table row numbers taken earlier no longer name the same stocks.
    if (shown_) {
        *shown_ = order;
        IndexShownRows();
    } else {
        table_.Reorder(order);
    }
    // The view keeps its selection and current cell as persistent indexes. Moving them between the
    // two layout signals keeps them on the same stock.
    const QModelIndexList oldIndexes = persistentIndexList();
    QModelIndexList newIndexes;
    newIndexes.reserve(oldIndexes.size());
    for (const QModelIndex& old : oldIndexes)
        newIndexes << index(newRowOfOld[static_cast<std::size_t>(old.row())], old.column());
    changePersistentIndexList(oldIndexes, newIndexes);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void QuoteListModel::MoveEmptyRowsToEnd(int column) {
    // The leading :: picks the free function; the bare name would find this method.
    ApplyOrder(::MoveEmptyRowsToEnd(table_, ShownTableRows(), column));
}

void QuoteListModel::SortByColumn(int column, const std::string& mode) {
    ApplyOrder(sorter_.SortedRows(table_, ShownTableRows(), column, mode));
}

bool QuoteListModel::SortByTitle(const QString& text) {
    std::vector<std::string> titles;
    // The sorter gets titles and text in GBK, while Qt holds them as Unicode.
    for (const QString& title : titles_) titles.push_back(Utf8ToGbk(title.toStdString()));
    const std::optional<std::vector<int>> order =
        sorter_.SortedRowsByTitle(table_, ShownTableRows(), titles, Utf8ToGbk(text.toStdString()));
    // Without an order the rows stay as they were.
    if (!order) return false;
    ApplyOrder(*order);
    return true;
}
