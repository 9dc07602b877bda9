/*
 * Shows the positions above the trades of the chosen stock, with the totals below. shownCode_
 * holds the chosen stock: selecting a position sets it and calls ShowTrades, which fills the lower
 * table from the portfolio's book. Buttons and double clicks hand the stock's code or the trade's
 * id to the Portfolio, and its signals Changed and TradesChanged bring the results back. The trade
 * ids live in the date cells of the lower table, so a row's position is not used to identify a
 * trade.
 */
#include "watchlist_window/holdings_tab.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/number_format.h"
#include "quote_list/quote_list_delegate.h"
#include "ui_common/shared_resources.h"
#include "watchlist_window/holdings_model.h"
#include "watchlist_window/holdings_table.h"
#include "watchlist_window/portfolio.h"
#include "watchlist_window/portfolio_totals_label.h"

namespace {

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Gives both tables the same look and behaviour: whole rows, one at a time, and no editing in
// place.
void LookLikeAList(QTableView* view) {
    view->setFont(ListFont());
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(21);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QTableWidgetItem* Item(const QString& text, bool right) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    return item;
}

// For codes, dates and formatted numbers; fromStdString reads UTF-8, so GBK text must not pass
// through here.
QString Ascii(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

HoldingsTab::HoldingsTab(Portfolio& portfolio, QWidget* parent)
    : QWidget(parent),
      portfolio_(portfolio),
      model_(new HoldingsModel(portfolio, this)),
      positions_(new QTableView(this)),
      totals_(new PortfolioTotalsLabel(true, this)),
      tradesTitle_(new QLabel(this)),
      trades_(new QTableWidget(0, 7, this)) {
    UseDialogBackground(this);
    positions_->setObjectName(QStringLiteral("positions"));
    positions_->setModel(model_);
    LookLikeAList(positions_);
    // Drawn as the quote lists are: stripes, a grey selection, red and green.
    positions_->setItemDelegate(new QuoteListDelegate(positions_));
    positions_->setShowGrid(false);
    // One width for each column, in the order of the model's headers; a new column needs an entry
    // here as well.
    const int widths[kHoldingsColumns] = {70, 80, 70, 70, 60, 90, 80, 80, 70};
    for (int column = 0; column < kHoldingsColumns; ++column)
        positions_->horizontalHeader()->resizeSection(column, widths[column]);
    totals_->setObjectName(QStringLiteral("holdingTotals"));
    trades_->setObjectName(QStringLiteral("trades"));
    LookLikeAList(trades_);
    // Seven labels for the seven columns set at construction, in the order in which ShowTrades
    // fills the cells.
    trades_->setHorizontalHeaderLabels({QStringLiteral("日期"), QStringLiteral("时间"),
                                        QStringLiteral("买卖"), QStringLiteral("价格"),
                                        QStringLiteral("数量"), QStringLiteral("费用"),
                                        QStringLiteral("成交金额")});
    trades_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tradesTitle_->setFont(ListFont());

    QPushButton* record = Button(QStringLiteral("记一笔交易"), "recordTrade", this);
    QPushButton* edit = Button(QStringLiteral("修改交易"), "editTrade", this);
    QPushButton* remove = Button(QStringLiteral("删除交易"), "deleteTrade", this);
    QPushButton* exportButton = Button(QStringLiteral("导出交易..."), "exportTrades", this);
    QPushButton* importButton = Button(QStringLiteral("导入交易..."), "importTrades", this);
    connect(record, &QPushButton::clicked, this, &HoldingsTab::RecordTrade);
    connect(edit, &QPushButton::clicked, this, &HoldingsTab::EditTrade);
    connect(remove, &QPushButton::clicked, this, &HoldingsTab::DeleteTrade);
    connect(exportButton, &QPushButton::clicked, this, &HoldingsTab::Export);
    connect(importButton, &QPushButton::clicked, this, &HoldingsTab::Import);
    // The signal's row and column are dropped: the double click has already made its row current,
    // and SelectedTrade reads it from there.
    connect(trades_, &QTableWidget::cellDoubleClicked, this, &HoldingsTab::EditTrade);
    // Has to come after setModel, which gives the view the selection model used here. With no
    // current row the row number is -1, and the code becomes empty.
    connect(positions_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                shownCode_ = model_->CodeAt(current.row());
                ShowTrades();
            });
    // Changed refreshes the positions and totals; the trades are refilled by TradesChanged or by a
    // move to another position.
    connect(&portfolio_, &Portfolio::Changed, this, &HoldingsTab::Changed);
    connect(&portfolio_, &Portfolio::TradesChanged, this, &HoldingsTab::ShowTrades);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {record, edit, remove, exportButton, importButton})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* lower = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(tradesTitle_);
    lowerLayout->addWidget(trades_);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(positions_);
    split->addWidget(lower);
    // Extra height is shared 3 to 2: of 100 more pixels, about 60 go to the positions and 40 to
    // the trades.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);
    layout->addWidget(totals_);
    // Fills the tab for the first time: the empty code has no row, so the model resets and loads
    // its order, and the first stock gets chosen.
    Changed({});
}

std::string HoldingsTab::SelectedCode() const {
    return shownCode_;
}

void HoldingsTab::SelectCode(const std::string& code) {
    const int row = model_->RowOf(code);
    // A code without a position leaves the selection as it is.
    if (row < 0) return;
    // Moves the current row as well as the highlight, and the move of the current row is what
    // loads the trades.
    positions_->selectionModel()->setCurrentIndex(
        model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Reads the id that ShowTrades stored in the date cell; 0 means that no trade is chosen, and
// EditTrade and DeleteTrade then do nothing.
std::int64_t HoldingsTab::SelectedTrade() const {
    const int row = trades_->currentRow();
    const QTableWidgetItem* item = row >= 0 ? trades_->item(row, 0) : nullptr;
    return item != nullptr ? item->data(Qt::UserRole).toLongLong() : 0;
}

void HoldingsTab::Changed(const std::string& code) {
    // Copied first, because a selection change further down overwrites shownCode_.
    const std::string shown = shownCode_;
    model_->Changed(code);
    totals_->Show(portfolio_.Book().Totals());
    // A reset of the list keeps the chosen stock chosen, while it has trades;
    // else the first one is chosen.
    const std::string chosen = model_->RowOf(shown) >= 0 ? shown : model_->CodeAt(0);
    // Skipped when the current row already shows the chosen stock, so a mere price change does not
    // rebuild the trades.
    if (model_->CodeAt(positions_->currentIndex().row()) != chosen) SelectCode(chosen);
    // Covers the case in which no selection was made, such as an empty list, where the handler has
    // not set it.
    shownCode_ = chosen;
}

void HoldingsTab::ShowTrades() {
    const Position* position = portfolio_.Book().PositionOf(shownCode_);
    tradesTitle_->setText(position == nullptr
                              ? QStringLiteral("交易记录")
                              : QStringLiteral("交易记录: %1 %2")
                                    .arg(portfolio_.NameOf(shownCode_), Ascii(shownCode_)));
    // Must be read before the rows are cleared, since the id goes with them. An id still fits when
    // rows move: if the trade above is deleted, the chosen one is found again one row higher.
    const std::int64_t chosen = SelectedTrade();
    // Comes before the test for a position, so that a stock without one leaves an empty table and
    // not the previous stock's trades.
    trades_->setRowCount(0);
    if (position == nullptr) return;
    trades_->setRowCount(static_cast<int>(position->trades.size()));
    for (std::size_t i = 0; i < position->trades.size(); ++i) {
        const Trade& trade = position->trades[i];
        const int row = static_cast<int>(i);
        auto* date = Item(Ascii(trade.date), false);
        // ids runs parallel to trades: the entry at i belongs to the trade at i.
        date->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(position->ids[i]));
        trades_->setItem(row, 0, date);
        trades_->setItem(row, 1, Item(Ascii(trade.time), false));
        trades_->setItem(
            row, 2,
            Item(trade.side == TradeSide::Buy ? QStringLiteral("买入") : QStringLiteral("卖出"),
                 false));
        trades_->setItem(row, 3, Item(Ascii(FormatFixed(trade.price, 3)), true));
        trades_->setItem(row, 4, Item(QString::number(trade.quantity), true));
        trades_->setItem(row, 5, Item(Ascii(FormatFixed(trade.fee, 2)), true));
        // Price times quantity, without the fee: 200 shares at 10.500 show 2100.00 whatever the
        // fee column says.
        trades_->setItem(
            row, 6,
            Item(Ascii(FormatFixed(trade.price * static_cast<double>(trade.quantity), 2)), true));
        // Leaves out the editable and drag flags. It runs after the row's seven cells are set,
        // because item() gives null for a cell without one.
        for (int column = 0; column < trades_->columnCount(); ++column)
            trades_->item(row, column)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Also makes the row current, so that SelectedTrade keeps returning the same trade after
        // the refill.
        if (position->ids[i] == chosen) trades_->selectRow(row);
    }
}

void HoldingsTab::RecordTrade() {
    // The code is empty when there is no position to choose, and then nothing is recorded.
    if (!shownCode_.empty()) portfolio_.RecordTrade(shownCode_);
}

void HoldingsTab::EditTrade() {
    if (const std::int64_t id = SelectedTrade()) portfolio_.EditTrade(id);
}

void HoldingsTab::DeleteTrade() {
    if (const std::int64_t id = SelectedTrade()) portfolio_.DeleteTrade(id);
}

void HoldingsTab::Export() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出交易"),
                                                      QStringLiteral("交易记录.csv"),
                                                      QStringLiteral("CSV 文件 (*.csv)"));
    // A cancelled file dialog returns an empty path, and nothing is written.
    if (!path.isEmpty()) portfolio_.ExportTo(path);
}

void HoldingsTab::Import() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("导入交易"), {}, QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"));
    // The tables are not refreshed from here; that is left to the portfolio's signals.
    if (!path.isEmpty()) portfolio_.ImportFrom(path);
}
