#include "watchlist_window/main_window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "base/display_settings.h"
#include "base/service_settings.h"
#include "base/text_utils.h"
#include "detail_window/detail_opener.h"
#include "quote_list/main_force_column.h"
#include "quote_list/quote_list_ctrl.h"
#include "quote_list/quote_row_update.h"
#include "quotes/index_tickers.h"
#include "quotes/quote_manager.h"
#include "quotes/stock_directory.h"
#include "quotes/watch_entry.h"
#include "ui_common/display_settings_dialog.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/main_force_signals.h"
#include "ui_common/message_box.h"
#include "ui_common/owner_draw_button.h"
#include "ui_common/program_icon.h"
#include "ui_common/quote_signals.h"
#include "ui_common/shared_resources.h"
#include "ui_common/tab_strip.h"
#include "watchlist_window/alert_popups.h"
#include "watchlist_window/diagnostics_panel.h"
#include "watchlist_window/stock_edit_dialog.h"
#include "watchlist_window/stock_entry_form.h"
#include "watchlist_window/tray_icon.h"

namespace {

constexpr int kExitDelayMs = 100;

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

void Message(QWidget* parent, const QString& text) {
    ShowMessage(parent, QStringLiteral("Quovix"), text);
}

}  // namespace

MainWindow::MainWindow(MainWindowParts parts, QWidget* parent)
    : QWidget(parent, Qt::Window),
      parts_(std::move(parts)),
      directory_(parts_.directory),
      quotes_(parts_.quotes),
      watchlist_(&directory_, &quotes_),
      poll_(quotes_) {
    setWindowTitle(QStringLiteral("Quovix(主窗口)"));
    setWindowIcon(ProgramIcon());
    UseDialogBackground(this);
    if (TrayIcon::Available()) {
        tray_ = new TrayIcon(this);
        connect(tray_, &TrayIcon::OpenRequested, this, &MainWindow::ShowFromTray);
        connect(tray_, &TrayIcon::FrontRequested, this, [this] {
            raise();
            activateWindow();
        });
        connect(tray_, &TrayIcon::AboutRequested, this, &MainWindow::AboutRequested);
        connect(tray_, &TrayIcon::ExitRequested, this, &MainWindow::RequestExit);
    }
    CreateControls();
    PlaceWindow();
    LayOut();

    watchlist_.LoadWatchlist();
    list_->Model().RowsReset();
    watchlist_.FollowRows();
    auto* quoteSignals = new QuoteSignals(quotes_, this);
    connect(quoteSignals, &QuoteSignals::QuoteStored, this, &MainWindow::ApplyQuote);
    connect(quoteSignals, &QuoteSignals::PollStatus, diagnostics_,
            &DiagnosticsPanel::ShowPollStatus);
    connect(quoteSignals, &QuoteSignals::PriceSource, this, &MainWindow::ShowPriceSource);
    if (parts_.feedSignals != nullptr) {
        connect(parts_.feedSignals, &MainForceSignals::CycleEnded, this,
                &MainWindow::FillMainForceColumn);
    }
    diagnostics_->RefreshPollList();
    poll_.Start();
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls() {
    tabs_ = new TabStrip(this);
    tabs_->AddItem(5, 0, 85, 22, QStringLiteral("自选股票"));
    tabs_->AddItem(88, 0, 168, 22, QStringLiteral("选股大厅"));
    tabs_->AddItem(171, 0, 251, 22, QStringLiteral("参数设置"));
    tabs_->AddItem(254, 0, 354, 22, QStringLiteral("提建议"));
    tabs_->SelectItem(kTabWatchlist);
    connect(tabs_, &TabStrip::Clicked, this, &MainWindow::TabClicked);

    CreateCommandButtons();
    codeBox_ = new QLineEdit(QStringLiteral("输入股票代码"), this);
    codeBox_->setObjectName(QStringLiteral("codeBox"));
    openButton_ = new OwnerDrawButton(QStringLiteral("打开股票"), this);
    connect(openButton_, &QPushButton::clicked, this, &MainWindow::OpenByCode);
    // Until the first quote each ticker shows its index's name alone.
    for (std::size_t i = 0; i < tickers_.size(); ++i) {
        auto* ticker = new OwnerDrawButton(QString::fromUtf8(kIndexTickers[i].title), this);
        ticker->setObjectName(QStringLiteral("ticker%1").arg(i));
        ticker->SetTag(QStringLiteral("股票指数"));
        connect(ticker, &QPushButton::clicked, this, [this, i] { OpenIndex(static_cast<int>(i)); });
        tickers_[i] = ticker;
    }

    list_ = new QuoteListCtrl(WatchlistColumns(), watchlist_.Rows(),
                              QuoteListCtrl::kWatchlistRowHeight, this);
    list_->setObjectName(QStringLiteral("watchlist"));
    list_->setFont(ListFont());
    connect(list_, &QAbstractItemView::doubleClicked, this, &MainWindow::OpenSelected);

    alerts_ = new AlertPopups(this);
    connect(alerts_, &AlertPopups::StopAlerts, this, &MainWindow::StopAlerts);
    connect(alerts_, &AlertPopups::OpenChart, this, [this](const std::string& entry) {
        codeBox_->setText(FromGbk(EntryCode(entry)));
        OpenByCode();
    });
    diagnostics_ = new DiagnosticsPanel(directory_, quotes_, this);
    connect(diagnostics_, &DiagnosticsPanel::ReloadRequested, this, &MainWindow::ReloadWatchlist);
    connect(diagnostics_, &DiagnosticsPanel::AnalysisRequested, this,
            &MainWindow::AnalysisRequested);
    connect(diagnostics_, &DiagnosticsPanel::MonitoringLoadRequested, this,
            &MainWindow::MonitoringLoadRequested);
}

void MainWindow::CreateCommandButtons() {
    const QString captions[] = {QStringLiteral("加入自选"), QStringLiteral("查看分时图"),
                                QStringLiteral("提醒设置"), QStringLiteral("删除自选"),
                                QStringLiteral("上移"),     QStringLiteral("下移")};
    const std::function<void()> actions[] = {
        [this] { AddToWatchlist(); },   [this] { OpenSelected(); },
        [this] { ModifySelected(); },   [this] { DeleteSelected(); },
        [this] { MoveSelected(true); }, [this] { MoveSelected(false); }};
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        commands_[i] = new OwnerDrawButton(captions[i], this);
        connect(commands_[i], &QPushButton::clicked, this, actions[i]);
    }
}

void MainWindow::PlaceWindow() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const WindowRect placed = PlaceMainWindow(
        ReadWindowRect(), {screen.left(), screen.top(), screen.left() + screen.width(),
                           screen.top() + screen.height()});
    setGeometry(placed.left, placed.top, placed.Width(), placed.Height());
}

void MainWindow::LayOut() {
    const int l = 0, t = 0, r = width(), b = height();
    const int inner = (r - 3) - (l + 3);
    const int listBottom = (b - 3) - 25;
    tabs_->setGeometry(l + 3, t + 3, inner, 25);
    const int buttonX[] = {l + 3, l + 81, l + 159, l + 237, l + 315, l + 393};
    for (std::size_t i = 0; i < commands_.size(); ++i)
        commands_[i]->setGeometry(buttonX[i], t + 33, 70, 22);
    codeBox_->setGeometry(l + 471, t + 33, 90, 22);
    openButton_->setGeometry(l + 569, t + 33, 70, 22);
    const int tickerX[] = {l + 3, l + 233, l + 463};
    for (std::size_t i = 0; i < tickers_.size(); ++i)
        tickers_[i]->setGeometry(tickerX[i], (b - 3) - 22, 220, 22);
    list_->setGeometry(l + 3, t + 58, inner, listBottom - (t + 58));
    if (hall_ != nullptr) hall_->setGeometry(l + 3, t + 33, inner, listBottom - (t + 33));
    const bool watchlistTab = tabs_->GetSelected() != kTabHall;
    diagnostics_->LayOut(l + 503, t + 58, watchlistTab);
    for (OwnerDrawButton* button : commands_) button->setVisible(watchlistTab);
    list_->setVisible(watchlistTab);
    if (hall_ != nullptr) hall_->setVisible(!watchlistTab);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void MainWindow::TabClicked() {
    if (tabs_->PointerOverItems() == 0) return;
    ChooseTab(tabs_->ItemAtPointer());
}

void MainWindow::ChooseTab(int item) {
    switch (item) {
        case kTabWatchlist:
            tabs_->SelectItem(kTabWatchlist);
            LayOut();
            break;
        case kTabHall:
            if (hall_ == nullptr && parts_.makeStockHall) hall_ = parts_.makeStockHall(this);
            if (hall_ == nullptr) break;
            tabs_->SelectItem(kTabHall);
            LayOut();
            break;
        case kTabSettings: {
            DisplaySettingsDialog dialog(this);
            dialog.exec();
            break;
        }
        case kTabSuggestion: {
            const std::string page = ServiceSetting(kSuggestionPageKey);
            if (!page.empty())
                QDesktopServices::openUrl(QUrl(FromGbk(page + "?soft=" + UrlEncode("Quovix"))));
            break;
        }
        default:
            break;
    }
}

void MainWindow::AddToWatchlist() {
    if (watchlist_.AddButtonRefuses()) {
        Message(this, QStringLiteral("自选股最多只保存100条,请删除多余数据,再加入新股"));
        return;
    }
    AddStock({});
}

void MainWindow::AddStock(const std::string& code) {
    const std::string entry = RunStockEditDialog("add", code, directory_, this);
    if (entry.empty()) return;
    const int row = watchlist_.AddEntry(entry);
    list_->Model().RowsReset();
    list_->SelectRow(row);
}

void MainWindow::ModifySelected() {
    const int row = list_->SelectedRow();
    if (row < 0) {
        Message(this, QStringLiteral("请选择股票"));
        return;
    }
    const std::string entry =
        RunStockEditDialog("modify", watchlist_.Rows().Text(row, kColName), directory_, this);
    if (entry.empty() || !watchlist_.ModifyEntry(row, entry)) return;
    list_->Model().CellsChanged({row}, kColCode, kColName);
}

void MainWindow::DeleteSelected() {
    const int row = list_->SelectedRow();
    if (row < 0) return;
    watchlist_.DeleteRow(row);
    list_->Model().RowsReset();
    diagnostics_->RefreshPollList();
}

void MainWindow::MoveSelected(bool up) {
    const int row = list_->SelectedRow();
    if (row < 0) return;
    const int moved = up ? watchlist_.MoveUp(row) : watchlist_.MoveDown(row);
    if (moved < 0) return;
    list_->Model().CellsChanged({row, moved}, kColCode, list_->Model().columnCount() - 1);
    list_->SelectRow(moved);
}

void MainWindow::OpenSelected() {
    const int row = list_->SelectedRow();
    if (row < 0) {
        Message(this, QStringLiteral("请选择股票"));
        return;
    }
    OpenDetailWindow(watchlist_.Rows().Text(row, kColName));
}

void MainWindow::OpenByCode() {
    std::string code;
    if (!CodeToOpen(ToGbk(codeBox_->text()), code)) {
        Message(this, QStringLiteral("请输入6位数字的股票代码"));
        return;
    }
    OpenDetailWindow(code + Gbk("#打开股票"));
}

void MainWindow::OpenIndex(int ticker) {
    codeBox_->setText(QString::fromLatin1(kIndexTickers[static_cast<std::size_t>(ticker)].code));
    OpenByCode();
}

void MainWindow::OpenDetailWindow(const std::string& key) {
    parts_.detailWindows.OpenDetailWindow(key, nullptr);
}

void MainWindow::ShowFromTray() {
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::AppendLog(const QString& line) {
    diagnostics_->AppendLog(line);
}

void MainWindow::RequestExit() {
    exiting_ = true;
    QTimer::singleShot(kExitDelayMs, this, &QWidget::close);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!exiting_) {
        event->ignore();
        // Without a tray a hidden window could not be reached again.
        if (tray_ != nullptr)
            hide();
        else
            showMinimized();
        return;
    }
    poll_.Stop();
    if (tray_ != nullptr) tray_->Remove();
    // A minimised or maximised window is saved with its normal place.
    const QRect rect = isMinimized() || isMaximized() ? normalGeometry() : geometry();
    WriteWindowRect(
        {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()});
    event->accept();
    Q_EMIT Finished();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_ != nullptr)
        QTimer::singleShot(0, this, &QWidget::hide);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void MainWindow::ApplyQuote(const std::string& code, const StockQuote& quote) {
    const int ticker = IndexTickerOf(code);
    if (ticker >= 0)
        tickers_[static_cast<std::size_t>(ticker)]->setText(
            FromGbk(IndexTickerText(ticker, quote)));
    const QuoteRowsUpdate update =
        UpdateQuoteRows(watchlist_.Rows(), code, quote, alerts_->Alerts());
    list_->Model().CellsChanged(update.rows, kColPrice, kColAverage);
    if (update.alertRaised) alerts_->AlertRaised();
}

// Simulated prices say so where the user looks: the caption and the tray.
void MainWindow::ShowPriceSource(bool simulated) {
    const QString mark = simulated ? QStringLiteral(" - 模拟行情") : QString();
    setWindowTitle(QStringLiteral("Quovix(主窗口)") + mark);
    if (tray_ != nullptr) tray_->SetToolTip(QStringLiteral("Quovix") + mark);
}

void MainWindow::FillMainForceColumn(bool downloaded) {
    if (!downloaded) return;
    list_->Model().CellsChanged(UpdateMainForceColumn(watchlist_.Rows(), directory_), kColMainForce,
                                kColMainForce);
}

void MainWindow::StopAlerts(const std::string& entry) {
    list_->Model().CellsChanged(watchlist_.DropLimits(entry), kColName, kColName);
}

void MainWindow::ReloadWatchlist() {
    watchlist_.LoadWatchlist();
    list_->Model().RowsReset();
}
