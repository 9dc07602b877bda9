#include "quote_list/quote_list_model.h"

#include <QColor>
#include <cstdio>
#include <vector>

#include "base/gbk_text.h"
#include "base/text_utils.h"
#include "quote_list/quote_colours.h"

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

QuoteListModel::QuoteListModel(QStringList titles, QuoteRowTable& table, QObject* parent)
    : QAbstractTableModel(parent), titles_(std::move(titles)), table_(table) {}

int QuoteListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.RowCount();
}

int QuoteListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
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
        case NumberRole:
            return table_.Number(row, column);
        case StoredTextRole:
            return FromGbk(table_.Text(row, column));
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

int QuoteListModel::AppendRow() {
    const int row = table_.RowCount();
    beginInsertRows({}, row, row);
    table_.AppendRow();
    endInsertRows();
    return row;
}

void QuoteListModel::SetText(int row, int column, const std::string& text) {
    if (column < 0 || column >= columnCount() || row < 0 || row >= table_.RowCount()) return;
    if (table_.Text(row, column) == text) return;
    table_.SetText(row, column, text);
    NoteCellChanged(row, column);
}

std::vector<std::string> QuoteListModel::RowTexts(int row) const {
    std::vector<std::string> texts;
    for (int column = 0; column < columnCount(); ++column)
        texts.push_back(table_.Text(row, column));
    return texts;
}

void QuoteListModel::NoteRowChanges(int row, const std::vector<std::string>& before) {
    for (int column = 0; column < columnCount() && column < static_cast<int>(before.size());
         ++column) {
        if (table_.Text(row, column) != before[static_cast<std::size_t>(column)])
            NoteCellChanged(row, column);
    }
}

void QuoteListModel::NoteCellChanged(int row, int column) {
    // The previous close colours the prices and the high decides whether the
    // figures show at all: those change the look of the row's figures.
    if (column == kColPrevClose || column == kColHigh) {
        Q_EMIT dataChanged(index(row, kColPrice), index(row, columnCount() - 1));
    } else {
        Q_EMIT dataChanged(index(row, column), index(row, column));
    }
}

void QuoteListModel::RowsReset() {
    beginResetModel();
    endResetModel();
}

// The serial column's text is one space in every row and is never shown (the
// row number is): during a sort it carries each row's old index, zero-padded
// so that a sort by that column keeps or reverses the order, and the new
// order is read back from it.
template <typename Sort>
void QuoteListModel::SortKeepingIndexes(Sort sort) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const int rows = table_.RowCount();
    char key[16];
    for (int row = 0; row < rows; ++row) {
        std::snprintf(key, sizeof key, "%09d", row);
        table_.SetText(row, kColSerial, key);
    }
    const bool sorted = sort();
    std::vector<int> newRowOf(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        newRowOf[static_cast<std::size_t>(ParseInt(table_.Text(row, kColSerial)))] = row;
        table_.SetText(row, kColSerial, " ");
    }
    if (sorted) {
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before) {
            after << index(newRowOf[static_cast<std::size_t>(old.row())], old.column());
        }
        changePersistentIndexList(before, after);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void QuoteListModel::SortByColumn(int column, const std::string& mode) {
    SortKeepingIndexes([&] {
        sorter_.SortByColumn(table_, column, mode);
        return true;
    });
}

bool QuoteListModel::SortByTitle(const QString& text) {
    std::vector<std::string> titles;
    for (const QString& title : titles_) titles.push_back(Utf8ToGbk(title.toStdString()));
    bool sorted = false;
    SortKeepingIndexes([&] {
        sorted = sorter_.SortByTitle(table_, titles, Utf8ToGbk(text.toStdString()));
        return sorted;
    });
    return sorted;
}
