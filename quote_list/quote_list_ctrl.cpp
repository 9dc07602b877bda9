#include "quote_list/quote_list_ctrl.h"

#include <QHeaderView>

#include "quote_list/quote_list_delegate.h"

QStringList QuoteListCtrl::TitlesOf(const std::vector<Column>& columns) {
    QStringList titles;
    for (const Column& column : columns) titles << column.title;
    return titles;
}

QuoteListCtrl::QuoteListCtrl(const std::vector<Column>& columns, QuoteRowTable& table,
                             int rowHeight, QWidget* parent)
    : QTableView(parent), model_(TitlesOf(columns), table) {
    setModel(&model_);
    setItemDelegate(new QuoteListDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);

    QHeaderView* header = horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        header->resizeSection(i, columns[static_cast<std::size_t>(i)].width);
    }
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { SortByColumn(column, {}); });
}

int QuoteListCtrl::SelectedRow() const {
    int first = -1;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        if (first < 0 || index.row() < first) first = index.row();
    }
    return first;
}

void QuoteListCtrl::SelectRow(int row) {
    if (row < 0 || row >= model_.rowCount()) return;
    const QModelIndex index = model_.index(row, 0);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}
