#include "watchlist_window/main_window.h"

#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <ctime>

#include "base/service_settings.h"
#include "base/text_utils.h"
#include "quote_list/main_force_column.h"
#include "quote_list/quote_list_ctrl.h"
#include "quote_list/quote_row_update.h"
#include "quotes/index_tickers.h"
#include "quotes/snapshot.h"
#include "quotes/watch_entry.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "ui_common/owner_draw_button.h"
#include "ui_common/program_icon.h"
#include "ui_common/shared_resources.h"
#include "ui_common/tab_strip.h"
#include "watchlist_window/alert_popup.h"
#include "base/display_settings.h"
#include "ui_common/display_settings_dialog.h"
#include "watchlist_window/stock_edit_dialog.h"
#include "watchlist_window/stock_entry_form.h"
#include "watchlist_window/tray_icon.h"

namespace {

constexpr int kAlertDelayMs = 100;
constexpr int kExitDelayMs = 100;
const char* const kIndexCodes[] = {"sh000001", "sz399001", "sz399006"};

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

MainWindow::MainWindow(StockDirectory& directory, QuoteManager& quotes, MainForceFeed* feed,
                       QWidget* parent)
    : QWidget(parent, Qt::Window),
      directory_(directory),
      quotes_(quotes),
      feed_(feed),
      watchlist_(&directory, &quotes),
      poll_(quotes) {
    setWindowTitle(QStringLiteral("Quovix(主窗口)"));
    setWindowIcon(ProgramIcon());
    UseDialogBackground(this);
    if (TrayIcon::Available()) {
        tray_ = new TrayIcon(this);
        connect(tray_, &TrayIcon::OpenRequested, this, &MainWindow::ShowFromTray);
        connect(tray_, &TrayIcon::AboutRequested, this, &MainWindow::AboutRequested);
        connect(tray_, &TrayIcon::ExitRequested, this, &MainWindow::RequestExit);
    }
    CreateControls();
    PlaceWindow();
    LayOut();
    codeBox_->setText(QStringLiteral("输入股票代码"));
    dateField_->setText(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));

    alertTimer_.setSingleShot(true);
    alertTimer_.setInterval(kAlertDelayMs);
    connect(&alertTimer_, &QTimer::timeout, this, &MainWindow::ShowPendingAlert);

    watchlist_.LoadWatchlist();
    list_->Model().RowsReset();
    watchlist_.FollowRows();
    quotes_.SetQuoteListener(this);
    RefreshPollList();
    poll_.Start();
    if (feed_ != nullptr) {
        feed_->AddListener(this);
        feed_->Start();
    }
}

MainWindow::~MainWindow() {
    DetachWorkers();
    for (const QPointer<AlertPopup>& popup : popups_) delete popup.data();
}

void MainWindow::CreateControls() {
    tabs_ = new TabStrip(this);
    tabs_->AddItem(5, 0, 85, 22, QStringLiteral("自选股票"));
    tabs_->AddItem(88, 0, 168, 22, QStringLiteral("选股大厅"));
    tabs_->AddItem(171, 0, 251, 22, QStringLiteral("参数设置"));
    tabs_->AddItem(254, 0, 354, 22, QStringLiteral("提建议"));
    tabs_->SelectItem(kTabWatchlist);
    connect(tabs_, &TabStrip::Clicked, this, &MainWindow::TabClicked);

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
    codeBox_ = new QLineEdit(this);
    openButton_ = new OwnerDrawButton(QStringLiteral("打开股票"), this);
    connect(openButton_, &QPushButton::clicked, this, &MainWindow::OpenByCode);
    // Until the first quote each ticker shows its index's name alone.
    const QString tickerNames[] = {QStringLiteral("沪指:"), QStringLiteral("深指:"),
                                   QStringLiteral("创指:")};
    for (int i = 0; i < 3; ++i) {
        auto* ticker = new OwnerDrawButton(tickerNames[i], this);
        ticker->SetTag(QStringLiteral("股票指数"));
        connect(ticker, &QPushButton::clicked, this, [this, i] { OpenIndex(i); });
        tickers_[static_cast<std::size_t>(i)] = ticker;
    }

    list_ = new QuoteListCtrl(WatchlistColumns(), watchlist_.Rows(),
                              QuoteListCtrl::kWatchlistRowHeight, this);
    connect(list_, &QAbstractItemView::doubleClicked, this, [this] { OpenSelected(); });

    pollList_ = new QListWidget(this);
    status_ = new QLineEdit(this);
    status_->setReadOnly(true);
    log_ = new QListWidget(this);
    logDetail_ = new QLineEdit(this);
    connect(log_, &QListWidget::currentTextChanged, logDetail_, &QLineEdit::setText);
    dateField_ = new QLineEdit(this);
    reload_ = new QPushButton(QStringLiteral("加载自选股票"), this);
    connect(reload_, &QPushButton::clicked, this, &MainWindow::ReloadWatchlist);
    snapshot_ = new QPushButton(QStringLiteral("股票数据获取(一次)"), this);
    connect(snapshot_, &QPushButton::clicked, this, &MainWindow::StartSnapshot);
    // Kept for its place among the diagnostics; it never did anything.
    saveData_ = new QPushButton(QStringLiteral("保存数据"), this);
}

OwnerDrawButton* MainWindow::CommandButton(const QString& caption) const {
    for (OwnerDrawButton* button : commands_) {
        if (button->text() == caption) return button;
    }
    return caption == openButton_->text() ? openButton_ : nullptr;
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
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             pollList_, status_, log_, logDetail_, dateField_, reload_, saveData_, snapshot_}) {
        hidden->setGeometry(l + 503, t + 58, 0, 22);
    }
    const bool watchlistTab = tabs_->GetSelected() != kTabHall;
    for (OwnerDrawButton* button : commands_) button->setVisible(watchlistTab);
    list_->setVisible(watchlistTab);
    pollList_->setVisible(watchlistTab);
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
            // The stock hall comes later; until it exists the tab stays inert.
            break;
        case kTabSettings: {
            DisplaySettingsDialog dialog(this);
            dialog.exec();
            break;
        }
        case kTabSuggestion: {
            const std::string page = ServiceSetting(kSuggestionPageKey);
            if (!page.empty()) {
                QDesktopServices::openUrl(QUrl(FromGbk(page + "?soft=" + UrlEncode("Quovix"))));
            }
            break;
        }
        default:
            break;
    }
}

void MainWindow::AddToWatchlist() {
    if (watchlist_.AddButtonRefuses()) {
        ShowMessage(this, QStringLiteral("Quovix"),
                    QStringLiteral("自选股最多只保存100条,请删除多余数据,再加入新股"));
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
        ShowMessage(this, QStringLiteral("Quovix"), QStringLiteral("请选择股票"));
        return;
    }
    const std::string entry =
        RunStockEditDialog("modify", watchlist_.Rows().Text(row, kColName), directory_, this);
    if (entry.empty()) return;
    ChangeRows([&] { watchlist_.ModifyEntry(row, entry); });
}

void MainWindow::DeleteSelected() {
    const int row = list_->SelectedRow();
    if (row < 0) return;
    watchlist_.DeleteRow(row);
    list_->Model().RowsReset();
    RefreshPollList();
}

void MainWindow::MoveSelected(bool up) {
    const int row = list_->SelectedRow();
    if (row < 0) return;
    int moved = -1;
    ChangeRows([&] { moved = up ? watchlist_.MoveUp(row) : watchlist_.MoveDown(row); });
    if (moved >= 0) list_->SelectRow(moved);
}

void MainWindow::OpenSelected() {
    const int row = list_->SelectedRow();
    if (row < 0) {
        ShowMessage(this, QStringLiteral("Quovix"), QStringLiteral("请选择股票"));
        return;
    }
    OpenDetailWindow(watchlist_.Rows().Text(row, kColName));
}

void MainWindow::OpenByCode() {
    std::string code;
    if (!CodeToOpen(ToGbk(codeBox_->text()), code)) {
        ShowMessage(this, QStringLiteral("Quovix"), QStringLiteral("请输入6位数字的股票代码"));
        return;
    }
    OpenDetailWindow(code + Gbk("#打开股票"));
}

void MainWindow::OpenIndex(int ticker) {
    codeBox_->setText(QString::fromLatin1(kIndexCodes[ticker]));
    OpenByCode();
}

void MainWindow::OpenDetailWindow(const std::string& key) {
    Q_EMIT DetailWindowRequested(FromGbk(key));
}

void MainWindow::ShowFromTray() {
    showNormal();
    raise();
    activateWindow();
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
    DetachWorkers();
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
    if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_ != nullptr) {
        QTimer::singleShot(0, this, &QWidget::hide);
    }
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

void MainWindow::OnQuoteStored(const std::string& code, const MinuteSeries& series) {
    if (series.current < 0 || series.current >= static_cast<int>(series.slots.size())) return;
    const StockQuote quote = series.slots[static_cast<std::size_t>(series.current)];
    QMetaObject::invokeMethod(
        this, [this, code, quote] { ApplyQuote(code, quote); }, Qt::QueuedConnection);
}

void MainWindow::OnPollStatus(const std::string& text) {
    QMetaObject::invokeMethod(
        this,
        [this, text = FromGbk(text)] {
            status_->setText(text);
            RefreshPollList();
        },
        Qt::QueuedConnection);
}

void MainWindow::DetachWorkers() {
    // The poll must be gone before the rows it reports into.
    poll_.Stop();
    quotes_.SetQuoteListener(nullptr);
    if (feed_ != nullptr) feed_->RemoveListener(this);
    if (snapshotWorker_.joinable()) {
        snapshotWorker_.request_stop();
        snapshotWorker_.join();
    }
}

void MainWindow::MainForceCycleEnded(bool downloaded) {
    if (!downloaded) return;
    QMetaObject::invokeMethod(
        this, [this] { ChangeRows([&] { UpdateMainForceColumn(watchlist_.Rows(), directory_); }); },
        Qt::QueuedConnection);
}

void MainWindow::ApplyQuote(const std::string& code, const StockQuote& quote) {
    const int ticker = IndexTickerOf(code);
    if (ticker >= 0)
        tickers_[static_cast<std::size_t>(ticker)]->setText(
            FromGbk(IndexTickerText(ticker, quote)));
    bool alert = false;
    ChangeRows(
        [&] { alert = UpdateQuoteRows(watchlist_.Rows(), code, quote, alerts_).alertRaised; });
    if (alert) alertTimer_.start();
}

void MainWindow::ChangeRows(const std::function<void()>& change) {
    QuoteListModel& model = list_->Model();
    std::vector<std::vector<std::string>> before;
    before.reserve(static_cast<std::size_t>(model.rowCount()));
    for (int row = 0; row < model.rowCount(); ++row) before.push_back(model.RowTexts(row));
    change();
    for (int row = 0; row < model.rowCount() && row < static_cast<int>(before.size()); ++row) {
        model.NoteRowChanges(row, before[static_cast<std::size_t>(row)]);
    }
}

void MainWindow::ShowPendingAlert() {
    const PriceAlerts::Placement placement = alerts_.PlacePending(std::time(nullptr));
    switch (placement.kind) {
        case PriceAlerts::Placement::kRaise: {
            QPointer<AlertPopup>& popup = popups_[static_cast<std::size_t>(placement.slot)];
            if (popup.isNull())
                popup = NewPopup(placement.entry);
            else
                popup->BringToFront();
            break;
        }
        case PriceAlerts::Placement::kRecord:
            popups_[static_cast<std::size_t>(placement.slot)] = NewPopup(placement.entry);
            break;
        case PriceAlerts::Placement::kUnrecorded:
            NewPopup(placement.entry);
            break;
        case PriceAlerts::Placement::kNone:
            break;
    }
}

AlertPopup* MainWindow::NewPopup(const std::string& entry) {
    auto* popup = new AlertPopup(this);
    connect(popup, &AlertPopup::Closed, this, &MainWindow::PopupClosed);
    connect(popup, &AlertPopup::StopAlerts, this, &MainWindow::StopAlerts);
    connect(popup, &AlertPopup::OpenChart, this, [this](const std::string& shown) {
        codeBox_->setText(FromGbk(EntryCode(shown)));
        OpenByCode();
    });
    popup->ShowAlert(entry);
    return popup;
}

AlertPopup* MainWindow::PopupOf(const std::string& entry) const {
    for (int slot = 0; slot < PriceAlerts::kTableSize; ++slot) {
        if (alerts_.EntryAt(slot) == entry && !popups_[static_cast<std::size_t>(slot)].isNull()) {
            return popups_[static_cast<std::size_t>(slot)];
        }
    }
    return nullptr;
}

void MainWindow::PopupClosed(const std::string& entry) {
    for (const int slot : alerts_.PopupClosed(entry))
        popups_[static_cast<std::size_t>(slot)].clear();
}

void MainWindow::StopAlerts(const std::string& entry) {
    ChangeRows([&] { watchlist_.DropLimits(entry); });
}

void MainWindow::ReloadWatchlist() {
    watchlist_.LoadWatchlist();
    list_->Model().RowsReset();
}

void MainWindow::StartSnapshot() {
    // A hundred requests one after the other: the window keeps answering
    // meanwhile, and the button waits for the end.
    if (snapshotWorker_.joinable()) snapshotWorker_.join();
    snapshot_->setEnabled(false);
    snapshotWorker_ =
        std::jthread([this, settings = DefaultSnapshotSettings()](std::stop_token stop) {
            const SnapshotResult result = TakeSnapshot(directory_, settings, {}, stop);
            if (result.status == SnapshotResult::kStopped) return;
            QMetaObject::invokeMethod(
                this,
                [this, result] {
                    snapshot_->setEnabled(true);
                    const QString message = QString::fromStdString(result.Message());
                    if (result.status == SnapshotResult::kDone)
                        AppendLog(message);
                    else
                        ShowMessage(this, QStringLiteral("Quovix"), message);
                },
                Qt::QueuedConnection);
        });
}

void MainWindow::AppendLog(const QString& line) {
    log_->addItem(line);
    log_->setCurrentRow(log_->count() - 1);
}

void MainWindow::RefreshPollList() {
    pollList_->clear();
    for (const std::string& code : quotes_.PollList()) pollList_->addItem(FromGbk(code));
}
