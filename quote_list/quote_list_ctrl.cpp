/*
 * Sets up the table view of a quote list and ties its header to sorting and to the choice of
 * optional columns. A click on a header sorts through the model; a right click opens a menu whose
 * ticks show or hide sections. The header's hidden flags are the current choice, and the user
 * option is written from them. That happens only after KeepOptionalColumnsIn has given a key.
 */
#include "quote_list/quote_list_ctrl.h"

#include <QHeaderView>
#include <QMenu>

#include "base/gbk_text.h"
#include "base/user_options.h"
#include "quote_list/quote_list_delegate.h"

// Static, because the constructor calls it in its initializer list before model_ exists. The
// list's own columns come first, as the table numbers them.
QStringList QuoteListCtrl::TitlesOf(const std::vector<Column>& columns,
                                    const QuoteRowTable& table) {
    QStringList titles;
    for (const Column& column : columns) titles << column.title;
    for (const OptionalColumn& column : table.OptionalColumns())
        titles << QString::fromStdString(GbkToUtf8(column.title));
    return titles;
}

QuoteListCtrl::QuoteListCtrl(const std::vector<Column>& columns, QuoteRowTable& table,
                             int rowHeight, QWidget* parent)
    : QTableView(parent), model_(TitlesOf(columns, table), table) {
    // Set before the header is touched: without a model it has no sections to resize or hide.
    setModel(&model_);
    // A view does not own its delegate, so the parent is what deletes it.
    setItemDelegate(new QuoteListDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting stays off; the sectionClicked connection below hands sorting to the model.
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum is set too, so that the style's own minimum does not hold the rows taller than
    // rowHeight.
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
    // Optional sections follow the list's own: with eleven of those, the first optional one is
    // section 11.
    for (int i = table.BaseColumnCount(); i < table.ColumnCount(); ++i) {
        header->resizeSection(i, table.OptionalAt(i)->width);
        header->setSectionHidden(i, true);
    }
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { SortByColumn(column, {}); });
    if (!table.OptionalColumns().empty()) {
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QWidget::customContextMenuRequested, this, &QuoteListCtrl::ShowHeaderMenu);
    }
}

void QuoteListCtrl::KeepOptionalColumnsIn(const std::string& key) {
    columnsKey_ = key;
    const QuoteRowTable& table = model_.Table();
    const std::vector<bool> shown =
        ShownOptionalColumns(table.OptionalColumns(), ReadUserOption(key));
    // Flag i belongs to the i-th optional column, hence the offset by the base columns.
    for (std::size_t i = 0; i < shown.size(); ++i)
        horizontalHeader()->setSectionHidden(table.BaseColumnCount() + static_cast<int>(i),
                                             !shown[i]);
}

bool QuoteListCtrl::OptionalColumnShown(int column) const {
    return model_.Table().OptionalAt(column) != nullptr &&
           !horizontalHeader()->isSectionHidden(column);
}

void QuoteListCtrl::ShowOptionalColumn(int column, bool shown) {
    const QuoteRowTable& table = model_.Table();
    // The list's own columns cannot be hidden this way.
    if (table.OptionalAt(column) == nullptr) return;
    horizontalHeader()->setSectionHidden(column, !shown);
    if (columnsKey_.empty()) return;
    // The whole choice is read back from the header, so this must follow setSectionHidden to
    // include the new state.
    std::vector<bool> choice;
    for (int i = table.BaseColumnCount(); i < table.ColumnCount(); ++i)
        choice.push_back(OptionalColumnShown(i));
    WriteUserOption(columnsKey_, OptionalColumnsSetting(table.OptionalColumns(), choice));
}

void QuoteListCtrl::ShowHeaderMenu(const QPoint& at) {
    // exec returns only when the menu has closed, so the menu and its actions can live on the
    // stack.
    QMenu menu(this);
    const QuoteRowTable& table = model_.Table();
    for (int column = table.BaseColumnCount(); column < table.ColumnCount(); ++column) {
        QAction* action = menu.addAction(model_.headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        // Ticked before the connection is made, so that preparing the menu does not count as a
        // choice and write the setting.
        action->setChecked(OptionalColumnShown(column));
        connect(action, &QAction::toggled, this,
                [this, column](bool shown) { ShowOptionalColumn(column, shown); });
    }
    menu.exec(horizontalHeader()->viewport()->mapToGlobal(at));
}

// The selected rows come in no promised order, so the lowest is searched for.
int QuoteListCtrl::SelectedRow() const {
    int first = -1;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        if (first < 0 || index.row() < first) first = index.row();
    }
    return first;
}

void QuoteListCtrl::SelectRow(int row) {
    // Also catches the -1 that ShownRow gives for a table row that is not shown.
    if (row < 0 || row >= model_.rowCount()) return;
    const QModelIndex index = model_.index(row, 0);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}
