#include "watchlist_window/watchlist_tab.h"

#include <QFileDialog>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "base/atomic_file.h"
#include "base/gbk_text.h"
#include "base/line_reader.h"
#include "base/settings_keys.h"
#include "quote_list/feed_alerts.h"
#include "quote_list/figure_columns.h"
#include "quote_list/holding_columns.h"
#include "quote_list/main_force_column.h"
#include "quote_list/quote_list_ctrl.h"
#include "quote_list/quote_row_update.h"
#include "quotes/price_alert.h"
#include "quotes/quote_manager.h"
#include "quotes/stock_code.h"
#include "quotes/stock_directory.h"
#include "quotes/watch_entry.h"
#include "quotes/watchlist_transfer.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "ui_common/owner_draw_button.h"
#include "ui_common/shared_resources.h"
#include "watchlist_window/stock_edit_dialog.h"
#include "watchlist_window/watch_groups_view.h"

namespace {

const std::vector<QuoteListCtrl::Column>& WatchlistColumns() {
    static const std::vector<QuoteListCtrl::Column> columns = {
        {QStringLiteral("序号"), 40},  {QStringLiteral("代码"), 80},
        {QStringLiteral("名称"), 100}, {QStringLiteral("现价"), 60},
        {QStringLiteral("涨幅"), 60},  {QStringLiteral("昨收"), 60},
        {QStringLiteral("最高"), 60},  {QStringLiteral("最低"), 60},
        {QStringLiteral("均价"), 60},  {QStringLiteral("主力净"), 100},
        {QStringLiteral("行业"), 100}};
    return columns;
}

}  // namespace

WatchlistTab::WatchlistTab(StockDirectory& directory, QuoteManager& quotes, AlertOutput& output,
                           QWidget* window)
    : QObject(window),
      directory_(directory),
      window_(window),
      watchlist_(&directory, &quotes),
      alerts_(output),
      list_(new QuoteListCtrl(WatchlistColumns(), watchlist_.Rows(),
                              QuoteListCtrl::kWatchlistRowHeight, window)) {
    // The price limits first, as the popup's rule has them; then the day's
    // change.
    alerts_.AddRule(std::make_unique<PriceLimitRule>());
    alerts_.AddRule(std::make_unique<ChangeLimitRule>(changes_));
    list_->setObjectName(QStringLiteral("watchlist"));
    list_->setFont(ListFont());
    list_->KeepOptionalColumnsIn(kWatchlistColumnsKey);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, &WatchlistTab::ShowContextMenu);
    connect(list_, &QAbstractItemView::doubleClicked, this, &WatchlistTab::OpenSelected);
    const QString captions[] = {QStringLiteral("加入自选"), QStringLiteral("查看分时图"),
                                QStringLiteral("提醒设置"), QStringLiteral("删除自选"),
                                QStringLiteral("上移"),     QStringLiteral("下移")};
    const std::function<void()> actions[] = {
        [this] { AddToWatchlist(); },   [this] { OpenSelected(); },
        [this] { ModifySelected(); },   [this] { DeleteSelected(); },
        [this] { MoveSelected(true); }, [this] { MoveSelected(false); }};
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        commands_[i] = new OwnerDrawButton(captions[i], window);
        connect(commands_[i], &QPushButton::clicked, this, actions[i]);
    }
    groups_ = new WatchGroupsView(list_, watchlist_, window);
    connect(this, &WatchlistTab::MenuOpening, groups_, &WatchGroupsView::AddMenuEntries);
}

void WatchlistTab::LoadAndFollow() {
    changes_.Load();
    watchlist_.LoadWatchlist();
    list_->Model().RowsReset();
    groups_->Load();
    // Told once the window is up and polling: a box here would hold the
    // start until the user answers it.
    if (watchlist_.FollowRows() > 0) QTimer::singleShot(0, this, [this] { TellSlotsFull(); });
}

void WatchlistTab::Reload() {
    watchlist_.LoadWatchlist();
    list_->Model().RowsReset();
    groups_->RowsChanged();
}

void WatchlistTab::LayOut(int left, int y, int width, int listTop, int listBottom, bool shown) {
    const int buttonX[] = {0, 78, 156, 234, 312, 390};
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        commands_[i]->setGeometry(left + buttonX[i], y, 70, 22);
        commands_[i]->setVisible(shown);
    }
    list_->setGeometry(left, listTop, width, listBottom - listTop);
    list_->setVisible(shown);
    groups_->LayOut(left, listTop, width, shown);
}

void WatchlistTab::AddToWatchlist() {
    if (watchlist_.AddButtonRefuses()) {
        ShowMessage(window_, QStringLiteral("Quovix"),
                    QStringLiteral("自选股最多只保存100条,请删除多余数据,再加入新股"));
        return;
    }
    AddStock({});
}

void WatchlistTab::AddStock(const std::string& code) {
    const std::optional<StockEdit> edit =
        RunStockEditDialog(StockEditMode::kAdd, code, directory_, changes_.Of(ToStockCode(code)),
                           window_, rulesOpener_);
    if (!edit) return;
    changes_.Set(GbkAsciiLower(EntryCode(edit->entry)), edit->change);
    const Watchlist::AddedRow added = watchlist_.AddEntry(edit->entry);
    list_->Model().RowsReset();
    groups_->StockAdded(EntryCode(edit->entry));
    list_->SelectTableRow(added.row);
    if (added.slotsFull) TellSlotsFull();
}

void WatchlistTab::TellSlotsFull() {
    ShowMessage(window_, QStringLiteral("Quovix"), FromGbk(SlotsFullMessage()));
}

void WatchlistTab::ModifySelected() {
    const int row = list_->SelectedTableRow();
    if (row < 0) {
        ShowMessage(window_, QStringLiteral("Quovix"), QStringLiteral("请选择股票"));
        return;
    }
    const std::string& current = watchlist_.Rows().Text(row, kColName);
    const std::optional<StockEdit> edit =
        RunStockEditDialog(StockEditMode::kModify, current, directory_,
                           changes_.Of(GbkAsciiLower(EntryCode(current))), window_, rulesOpener_);
    const std::string code = EntryCode(current);
    if (!edit || !watchlist_.ModifyEntry(row, edit->entry)) return;
    changes_.Set(GbkAsciiLower(EntryCode(edit->entry)), edit->change);
    list_->Model().CellsChanged({row}, kColCode, kColName);
    groups_->CodeChanged(code, EntryCode(edit->entry));
}

void WatchlistTab::DeleteSelected() {
    if (groups_->RemoveSelected()) return;
    const int row = list_->SelectedRow();
    if (row < 0) return;
    const std::string code = watchlist_.Rows().Text(row, kColCode);
    watchlist_.DeleteRow(row);
    list_->Model().RowsReset();
    groups_->StockDeleted(code);
    Q_EMIT PollListChanged();
}

void WatchlistTab::MoveSelected(bool up) {
    if (groups_->MoveSelected(up)) return;
    const int row = list_->SelectedRow();
    if (row < 0) return;
    const int moved = up ? watchlist_.MoveUp(row) : watchlist_.MoveDown(row);
    if (moved < 0) return;
    list_->Model().CellsChanged({row, moved}, kColCode, list_->Model().columnCount() - 1);
    list_->SelectRow(moved);
}

void WatchlistTab::OpenSelected() {
    const int row = list_->SelectedTableRow();
    if (row < 0) {
        ShowMessage(window_, QStringLiteral("Quovix"), QStringLiteral("请选择股票"));
        return;
    }
    Q_EMIT OpenRequested(watchlist_.Rows().Text(row, kColName));
}

void WatchlistTab::ApplyQuote(const std::string& code, const StockQuote& quote) {
    list_->Model().CellsChanged(UpdateQuoteRows(watchlist_.Rows(), code, quote, &alerts_),
                                kColPrice, kColAverage);
}

void WatchlistTab::StopAlerts(const std::string& entry) {
    list_->Model().CellsChanged(watchlist_.DropLimits(entry), kColName, kColName);
}

void WatchlistTab::FillMainForceColumn(bool downloaded) {
    if (!downloaded) return;
    list_->Model().CellsChanged(UpdateMainForceColumn(watchlist_.Rows(), directory_), kColMainForce,
                                kColMainForce);
    ApplyFeedAlerts(watchlist_.Rows(), alerts_);
}

std::vector<std::pair<std::string, std::string>> WatchlistTab::Stocks() const {
    std::vector<std::pair<std::string, std::string>> stocks;
    std::set<std::string> seen;
    const QuoteRowTable& rows = watchlist_.Rows();
    for (int row = 0; row < rows.RowCount(); ++row) {
        const std::string code = GbkAsciiLower(rows.Text(row, kColCode));
        if (code.size() == 8 && seen.insert(code).second)
            stocks.push_back({code, EntryName(rows.Text(row, kColName))});
    }
    return stocks;
}

void WatchlistTab::ShowHoldings(const PortfolioBook& book, const std::string& code) {
    const QuoteRowTable& rows = watchlist_.Rows();
    list_->Model().CellsChanged(UpdateHoldingColumns(watchlist_.Rows(), book, code),
                                rows.BaseColumnCount(), rows.ColumnCount() - 1);
}

void WatchlistTab::ShowFigures(const std::string& code, const DayFigures& figures) {
    // The settings read the figures the list shows: the second service's, or
    // worked out from the first's quotes and the past days' volumes.
    alerts_.Facts().SetServiceFigures(code, {figures.limitUp, figures.limitDown},
                                      figures.volumeRatio);
    const QuoteRowTable& rows = watchlist_.Rows();
    list_->Model().CellsChanged(UpdateFigureColumns(watchlist_.Rows(), code, figures),
                                rows.BaseColumnCount(), rows.ColumnCount() - 1);
}

void WatchlistTab::ShowContextMenu(const QPoint& at) {
    QMenu menu(list_);
    const int row = list_->Model().TableRow(list_->indexAt(at).row());
    if (row >= 0) {
        list_->SelectTableRow(row);
        const std::string code = watchlist_.Rows().Text(row, kColCode);
        const std::string entry = watchlist_.Rows().Text(row, kColName);
        menu.addAction(QStringLiteral("记一笔交易..."), this,
                       [this, code] { Q_EMIT TradeRequested(code); });
        menu.addAction(QStringLiteral("查看K线图"), this,
                       [this, entry] { Q_EMIT KlineRequested(entry); });
        menu.addSeparator();
    }
    menu.addAction(QStringLiteral("导出自选股..."), this, [this] {
        const QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("导出自选股"),
                                                          QStringLiteral("自选股.txt"),
                                                          QStringLiteral("文本文件 (*.txt)"));
        if (!path.isEmpty()) ExportTo(path);
    });
    menu.addAction(QStringLiteral("导入自选股..."), this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(window_, QStringLiteral("导入自选股"), {},
                                         QStringLiteral("文本文件 (*.txt *.csv);;所有文件 (*)"));
        if (!path.isEmpty()) ImportFrom(path);
    });
    Q_EMIT MenuOpening(&menu, row < 0 ? std::string() : watchlist_.Rows().Text(row, kColCode));
    menu.exec(list_->viewport()->mapToGlobal(at));
}

void WatchlistTab::ExportTo(const QString& path) {
    std::vector<std::string> entries;
    for (int row = 0; row < watchlist_.Rows().RowCount(); ++row)
        entries.push_back(watchlist_.Rows().Text(row, kColName));
    if (!WriteFileAtomically(path.toStdString(), ExportWatchlist(entries)))
        ShowMessage(window_, QStringLiteral("Quovix"), QStringLiteral("无法写入文件:") + path);
}

void WatchlistTab::ImportFrom(const QString& path) {
    LineReader file;
    if (file.Load(path.toStdString()) != 0) {
        ShowMessage(window_, QStringLiteral("Quovix"), QStringLiteral("无法读取文件:") + path);
        return;
    }
    const std::string& text = file.Text();
    std::set<std::string> known;
    for (int row = 0; row < watchlist_.Rows().RowCount(); ++row)
        known.insert(GbkAsciiLower(watchlist_.Rows().Text(row, kColCode)));
    const int room = Watchlist::kAddButtonRowLimit + 3 - watchlist_.Rows().RowCount();
    const WatchlistImport imported = ImportWatchlist(text, known, directory_, std::max(room, 0));
    bool slotsFull = false;
    for (const std::string& entry : imported.entries)
        slotsFull = watchlist_.AddEntry(entry).slotsFull || slotsFull;
    list_->Model().RowsReset();
    groups_->RowsChanged();
    QString report = QStringLiteral("导入 %1 只股票").arg(imported.entries.size());
    if (slotsFull) report += QStringLiteral("\n") + FromGbk(SlotsFullMessage());
    for (const SkippedImport& skipped : imported.skipped) {
        report +=
            QStringLiteral("\n第%1行 %2: %3")
                .arg(skipped.line)
                .arg(QString::fromStdString(skipped.text), QString::fromStdString(skipped.why));
    }
    ShowMessage(window_, QStringLiteral("导入自选股"), report);
}
