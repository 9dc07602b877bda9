/*
 * Builds the main window and joins its parts by Qt signals: stored quotes go to the index tickers,
 * the watchlist, the holdings and the small ticker window, and requests to open a stock end at the
 * detail window service. The constructor makes the tray, then the controls, then loads the data,
 * connects the reports and starts the poll; later steps use pointers set by earlier ones. The
 * tray, the source label, the hall and the alert log may be null and are tested before use. LayOut
 * places the controls from the window's size and the chosen tab.
 */
#include "watchlist_window/main_window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "base/display_settings.h"
#include "base/gbk_text.h"
#include "base/program_paths.h"
#include "base/service_settings.h"
#include "base/text_utils.h"
#include "base/user_options.h"
#include "detail_window/detail_opener.h"
#include "quotes/figure_colour.h"
#include "quotes/index_tickers.h"
#include "quotes/quote_source_chooser.h"
#include "quotes/stock_directory.h"
#include "quotes/watch_entry.h"
#include "ui_common/display_settings_dialog.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/main_force_signals.h"
#include "ui_common/message_box.h"
#include "ui_common/options_signals.h"
#include "ui_common/owner_draw_button.h"
#include "ui_common/program_icon.h"
#include "ui_common/program_look.h"
#include "ui_common/quote_signals.h"
#include "ui_common/quote_source_signals.h"
#include "ui_common/screen_fit.h"
#include "ui_common/shared_resources.h"
#include "ui_common/tab_strip.h"
#include "watchlist_window/alert_announcer.h"
#include "watchlist_window/alert_center.h"
#include "watchlist_window/alert_log_window.h"
#include "watchlist_window/boss_key.h"
#include "watchlist_window/diagnostics_panel.h"
#include "watchlist_window/portfolio_panel.h"
#include "watchlist_window/quote_source_label.h"
#include "watchlist_window/stock_entry_form.h"
#include "watchlist_window/ticker_window.h"
#include "watchlist_window/tray_icon.h"
#include "watchlist_window/watchlist_tab.h"

namespace {

constexpr int kExitDelayMs = 100;

void Message(QWidget* parent, const QString& text) {
    ShowMessage(parent, QStringLiteral("Quovix"), text);
}

}  // namespace

// Shared services arrive in parts_, which holds references and plain pointers to them, so they
// must outlive the window.
MainWindow::MainWindow(MainWindowParts parts, QWidget* parent)
    : QWidget(parent, Qt::Window), parts_(std::move(parts)) {
    setWindowIcon(ProgramIcon());
    UseDialogBackground(this);
    // On a desktop without a tray tray_ stays null. Later code tests it, and closing or minimising
    // then leaves the window reachable on the taskbar instead of hiding it.
    if (TrayIcon::Available()) {
        tray_ = new TrayIcon(this);
        connect(tray_, &TrayIcon::OpenRequested, this, &MainWindow::ShowFromTray);
        connect(tray_, &TrayIcon::FrontRequested, this, [this] {
            raise();
            activateWindow();
        });
        connect(tray_, &TrayIcon::AboutRequested, this, &MainWindow::AboutRequested);
        connect(tray_, &TrayIcon::AlertLogRequested, this, &MainWindow::ShowAlertLog);
        connect(tray_, &TrayIcon::ExitRequested, this, &MainWindow::RequestExit);
    }
    ApplyProgramLook();
    bossKey_ = new BossKey(this);
    // The boss key exists with or without a tray; the tray merely adds a menu entry for it and
    // mirrors its hidden state.
    if (tray_ != nullptr) {
        connect(tray_, &TrayIcon::HideAllRequested, bossKey_, &BossKey::Toggle);
        connect(bossKey_, &BossKey::HiddenChanged, tray_, &TrayIcon::ShowWindowsHidden);
        connect(tray_, &TrayIcon::DiscreetRequested, this, &ChooseDiscreetLook);
        // tray_ is the context object of this connection to a program-wide signal source, so Qt
        // drops the connection when the tray icon is destroyed.
        connect(&OptionsSignals::Instance(), &OptionsSignals::LookChanged, tray_,
                [this] { tray_->ShowDiscreet(DiscreetLook()); });
        // The signal reports later changes, so the present look is passed on once by hand.
        tray_->ShowDiscreet(DiscreetLook());
    }
    // Sets the caption before any source has reported. tray_ must already be decided here, since
    // the mark goes to it as well.
    ShowPriceSource({});
    // CreateControls must come before LayOut, which uses tabs_, watchlist_, portfolio_ and others
    // without a null test.
    CreateControls();
    PlaceWindow();
    LayOut();

    // Loads the watchlist before its alerts are attached to the alert center and before the
    // holdings open.
    watchlist_->LoadAndFollow();
    alertCenter_->Attach(watchlist_->Alerts());
    portfolio_->Open();
    // The receivers are connected while this window's poll is not yet running, so its first cycle
    // already finds them in place.
    auto* quoteSignals = new QuoteSignals(parts_.quotes, this);
    connect(quoteSignals, &QuoteSignals::QuoteStored, this, &MainWindow::ApplyQuote);
    connect(quoteSignals, &QuoteSignals::PollStatus, diagnostics_,
            &DiagnosticsPanel::ShowPollStatus);
    connect(quoteSignals, &QuoteSignals::PriceSourceChanged, this, &MainWindow::ShowPriceSource);
    connect(quoteSignals, &QuoteSignals::PollCycleEnded, this, &MainWindow::ShowPollCycle);
    AttachTicker(*quoteSignals);
    // Both the day figures and the main-force feed are optional; without them the matching
    // watchlist slots are simply not connected.
    if (parts_.figures != nullptr) {
        auto* figureSignals = new DayFiguresSignals(*parts_.figures, this);
        connect(figureSignals, &DayFiguresSignals::FiguresChanged, watchlist_,
                &WatchlistTab::ShowFigures);
    }
    if (parts_.feedSignals != nullptr) {
        connect(parts_.feedSignals, &MainForceSignals::CycleEnded, watchlist_,
                &WatchlistTab::FillMainForceColumn);
    }
    diagnostics_->RefreshPollList();
    // Comes last because the poll's reports reach the widgets made and connected above.
    StartPoll();
}

// Defined here and not in the header because ticker_ is a unique_ptr to TickerWindow, which the
// header only declares; deleting it needs the full type.
MainWindow::~MainWindow() = default;

// Creation order follows the constructor arguments: the announcer goes into the alert center, the
// alert center into the watchlist, and the watchlist into the portfolio panel.
void MainWindow::CreateControls() {
    // The items must be added in the order of the kTab constants, because ChooseTab and LayOut
    // compare the strip's item numbers with them. Each item begins 3 pixels after the end of the
    // one before, as 88 follows 85.
    tabs_ = new TabStrip(this);
    tabs_->AddItem(5, 0, 85, 22, QStringLiteral("自选股票"));
    tabs_->AddItem(88, 0, 168, 22, QStringLiteral("选股大厅"));
    tabs_->AddItem(171, 0, 251, 22, QStringLiteral("参数设置"));
    tabs_->AddItem(254, 0, 354, 22, QStringLiteral("提建议"));
    tabs_->AddItem(357, 0, 437, 22, QStringLiteral("提醒记录"));
    tabs_->AddItem(440, 0, 500, 22, QStringLiteral("持仓"));
    tabs_->AddItem(503, 0, 583, 22, QStringLiteral("提醒管理"));
    tabs_->SelectItem(kTabWatchlist);
    connect(tabs_, &TabStrip::Clicked, this, &MainWindow::TabClicked);

    announcer_ = new AlertAnnouncer(GetProgramFolder(), this);
    CreateAlertCenter();
    watchlist_ = new WatchlistTab(parts_.directory, parts_.quotes, *alertCenter_, this);
    watchlist_->SetRulesOpener([this](const std::string& code, QWidget* parent) {
        alertCenter_->ManageStock(code, parent);
    });
    connect(watchlist_, &WatchlistTab::OpenRequested, this, &MainWindow::OpenDetailWindow);
    connect(watchlist_, &WatchlistTab::KlineRequested, this, [this](const std::string& entry) {
        parts_.detailWindows.OpenKlineWindow(entry, nullptr);
    });
    connect(announcer_, &AlertAnnouncer::StopAlerts, watchlist_, &WatchlistTab::StopAlerts);
    // A chart request goes through the code box, so the box shows the stock's code and OpenByCode
    // checks it just like typed input.
    connect(announcer_, &AlertAnnouncer::OpenChart, this, [this](const std::string& entry) {
        codeBox_->setText(FromGbk(EntryCode(entry)));
        OpenByCode();
    });
    // Skips the code box and builds the same kind of key as OpenByCode: the code followed by
    // "#打开股票".
    connect(announcer_, &AlertAnnouncer::OpenRequested, this,
            [this](const std::string& code) { OpenDetailWindow(code + Gbk("#打开股票")); });
    // The log window is made on first use, so it can still be null when something is logged. A
    // hidden one is not refreshed here.
    connect(announcer_, &AlertAnnouncer::Logged, this, [this] {
        if (alertLog_ != nullptr && alertLog_->isVisible()) alertLog_->Refresh();
    });
    portfolio_ = new PortfolioPanel(parts_.directory, parts_.quotes, *watchlist_, this);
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
    pollState_ = new QLabel(this);
    pollState_->setObjectName(QStringLiteral("pollState"));
    pollState_->setFont(ListFont());
    // Without a source chooser there is no label, and LayOut gives its room to the tickers and the
    // holdings totals.
    if (parts_.sources != nullptr) {
        quoteSource_ = new QuoteSourceLabel(*parts_.sources, GetProgramFolder(), this);
        // Signal joined to signal: a line logged by the source label is passed on as the
        // announcer's Logged, so the handler above refreshes the open log for it too.
        connect(quoteSource_, &QuoteSourceLabel::Logged, announcer_, &AlertAnnouncer::Logged);
    }

    diagnostics_ = new DiagnosticsPanel(parts_.directory, parts_.quotes, this, parts_.sources);
    // Changes to the list of polled codes are followed from here on; the constructor fills the
    // panel once itself before the poll starts.
    connect(watchlist_, &WatchlistTab::PollListChanged, diagnostics_,
            &DiagnosticsPanel::RefreshPollList);
    connect(diagnostics_, &DiagnosticsPanel::ReloadRequested, watchlist_, &WatchlistTab::Reload);
    connect(diagnostics_, &DiagnosticsPanel::AnalysisRequested, this,
            &MainWindow::AnalysisRequested);
    connect(diagnostics_, &DiagnosticsPanel::MonitoringLoadRequested, this,
            &MainWindow::MonitoringLoadRequested);
}

// The alert settings between the watchlist's engine and the announcer; the
// pause also in the tray's menu.
void MainWindow::CreateAlertCenter() {
    // The lambda below captures this reference by reference, which binds it to the StockDirectory
    // itself and not to a local variable, so it stays valid after the method returns.
    const StockDirectory& directory = parts_.directory;
    // The second callback reads watchlist_ when it is called, not now. At this point watchlist_ is
    // still null, because CreateControls makes it right after this method, so the callback must
    // not run before then.
    alertCenter_ = new AlertCenter(
        *announcer_,
        [&directory](const std::string& code) {
            const DirectoryEntry* entry = directory.Find(code);
            // A result whose code differs from the one asked for counts as not found, and the name
            // is then empty.
            return entry != nullptr && entry->code == code ? entry->name : std::string();
        },
        [this] { return watchlist_->Stocks(); }, this);
    // A stop request from an announcement switches off that single rule.
    connect(announcer_, &AlertAnnouncer::StopRule, alertCenter_,
            [this](int rule) { alertCenter_->SetEnabled(rule, false); });
    if (tray_ == nullptr) return;
    // The pause runs both ways: the tray's entry sets it, and PausedChanged brings the state back
    // to the tray, so a pause changed elsewhere is shown there too.
    connect(tray_, &TrayIcon::PauseToggled, alertCenter_, &AlertCenter::SetPaused);
    connect(alertCenter_, &AlertCenter::PausedChanged, tray_, &TrayIcon::ShowPaused);
}

void MainWindow::PlaceWindow() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Edges are passed as left plus width and top plus height, because QRect::right() and bottom()
    // are one less. A screen at 0 with width 1920 gives 1920, not 1919. closeEvent saves the
    // rectangle by the same rule, so the size does not shrink from run to run.
    const WindowRect placed = PlaceMainWindow(
        ReadWindowRect(), {screen.left(), screen.top(), screen.left() + screen.width(),
                           screen.top() + screen.height()});
    setGeometry(placed.left, placed.top, placed.Width(), placed.Height());
    new ScreenFit(this);
}

// Places the controls by absolute pixels inside a 3 pixel margin. Runs on a resize, on a tab
// change and after each poll cycle, so it has to give the same result when repeated.
void MainWindow::LayOut() {
    const int l = 0, t = 0, r = width(), b = height();
    const int inner = (r - 3) - (l + 3);
    const int listBottom = (b - 3) - 25;
    tabs_->setGeometry(l + 3, t + 3, inner, 25);
    const int tab = tabs_->GetSelected();
    // Selections other than the hall and the holdings count as the watchlist.
    const bool watchlistTab = tab != kTabHall && tab != kTabHoldings;
    watchlist_->LayOut(l + 3, t + 33, inner, t + 58, listBottom, watchlistTab);
    codeBox_->setGeometry(l + 471, t + 33, 90, 22);
    openButton_->setGeometry(l + 569, t + 33, 70, 22);
    // The freshness label has the room its text needs at the right; the
    // tickers keep their 220 pixels while they fit beside it, and share what
    // is left in a narrower window.
    const int pollLeft = std::max(l + 3, (r - 3) - pollState_->sizeHint().width());
    // The source label ends 8 pixels before the freshness label and takes the width its text asks
    // for; std::max keeps it from starting left of the margin.
    const int stateLeft = quoteSource_ == nullptr
                              ? pollLeft
                              : std::max(l + 3, pollLeft - 8 - quoteSource_->sizeHint().width());
    // With stateLeft at 847, (847 - 3) / 3 - 10 is 271, cut to 220. With stateLeft at 447 the
    // result is 138, and the three tickers with their gaps fill the row. The lower bound 0 keeps a
    // very narrow window from giving negative widths.
    const int tickerWidth = std::clamp((stateLeft - (l + 3)) / 3 - 10, 0, 220);
    for (std::size_t i = 0; i < tickers_.size(); ++i) {
        tickers_[i]->setGeometry(l + 3 + static_cast<int>(i) * (tickerWidth + 10), (b - 3) - 22,
                                 tickerWidth, 22);
    }
    // The totals of the holdings take what is left between the tickers and the label.
    const int tickersEnd = l + 3 + static_cast<int>(tickers_.size()) * (tickerWidth + 10);
    portfolio_->LayOut({l + 3, t + 33, inner, listBottom - (t + 33)}, tab == kTabHoldings,
                       {tickersEnd, (b - 3) - 22, std::max(0, stateLeft - tickersEnd), 22});
    pollState_->setGeometry(pollLeft, (b - 3) - 22, (r - 3) - pollLeft, 22);
    if (quoteSource_ != nullptr)
        quoteSource_->setGeometry(stateLeft, (b - 3) - 22, pollLeft - stateLeft, 22);
    diagnostics_->LayOut(l + 503, t + 58, watchlistTab);
    // The hall is made on the first choice of its tab, so until then there is nothing to place.
    if (hall_ != nullptr) {
        hall_->setGeometry(l + 3, t + 33, inner, listBottom - (t + 33));
        hall_->setVisible(tab == kTabHall);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void MainWindow::TabClicked() {
    // A click on the strip beside its items chooses nothing.
    if (tabs_->PointerOverItems() == 0) return;
    ChooseTab(tabs_->ItemAtPointer());
}

// The watchlist, the hall and the holdings are real pages: they select their item and lay the
// window out again. The other items act as buttons, so the page shown before stays selected.
void MainWindow::ChooseTab(int item) {
    switch (item) {
        case kTabWatchlist:
            tabs_->SelectItem(kTabWatchlist);
            LayOut();
            break;
        case kTabHall:
            if (hall_ == nullptr && parts_.makeStockHall) hall_ = parts_.makeStockHall(this);
            // With no factory, or one that returned null, the selection stays where it was. A null
            // result is not remembered, so the next click asks the factory again.
            if (hall_ == nullptr) break;
            tabs_->SelectItem(kTabHall);
            LayOut();
            break;
        case kTabSettings: {
            // Read before the dialog opens, to tell afterwards whether the interval changed. Going
            // from 5 to 10 seconds restarts the poll; confirming with 5 unchanged leaves the
            // running one alone.
            const int interval = ReadUserOptions().pollSeconds;
            DisplaySettingsDialog dialog(this);
            if (dialog.exec() != QDialog::Accepted) break;
            // Done after the dialog was accepted, so that the pause and the take-over setting are
            // read anew; a cancelled dialog skips all of this.
            alertCenter_->ReloadPause();
            if (parts_.sources != nullptr) parts_.sources->SetTakeOver(ReadQuoteTakeOver());
            if (ReadUserOptions().pollSeconds != interval) StartPoll();
            Q_EMIT OptionsChanged();
            break;
        }
        case kTabAlertLog:
            ShowAlertLog();
            break;
        case kTabHoldings:
            tabs_->SelectItem(kTabHoldings);
            LayOut();
            break;
        case kTabAlertRules:
            alertCenter_->ShowManager();
            break;
        case kTabSuggestion: {
            // With no page configured the click does nothing.
            const std::string page = ServiceSetting(kSuggestionPageKey);
            if (!page.empty())
                QDesktopServices::openUrl(QUrl(FromGbk(page + "?soft=" + UrlEncode("Quovix"))));
            break;
        }
        default:
            break;
    }
}

void MainWindow::AddStock(const std::string& code) {
    watchlist_->AddStock(code);
}

void MainWindow::RecordTrade(const std::string& code) {
    portfolio_->RecordTrade(code);
}

void MainWindow::OpenByCode() {
    std::string code;
    // Input that CodeToOpen refuses ends in a message, and no window opens.
    if (!CodeToOpen(ToGbk(codeBox_->text()), code)) {
        Message(this, QStringLiteral("请输入6位数字的股票代码"));
        return;
    }
    OpenDetailWindow(code + Gbk("#打开股票"));
}

void MainWindow::OpenIndex(int ticker) {
    // The index's code is written into the box first, because OpenByCode takes its input from
    // there.
    codeBox_->setText(QString::fromLatin1(kIndexTickers[static_cast<std::size_t>(ticker)].code));
    OpenByCode();
}

void MainWindow::OpenDetailWindow(const std::string& key) {
    parts_.detailWindows.OpenDetailWindow(key, nullptr);
}

void MainWindow::ShowFromTray() {
    // Undoes the boss key's hiding first, so that it does not still count the windows as hidden
    // when this one is shown again.
    bossKey_->Restore();
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::AppendLog(const QString& line) {
    diagnostics_->AppendLog(line);
}

void MainWindow::RequestExit() {
    // Must be set before close() runs, or closeEvent would take the request for an ordinary close
    // and just hide the window. The timer lets the calling menu or handler return first, and is
    // dropped if the window is destroyed meanwhile.
    exiting_ = true;
    QTimer::singleShot(kExitDelayMs, this, &QWidget::close);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // An ordinary close is refused and the poll keeps running, so quotes and alerts go on while
    // the window is out of sight.
    if (!exiting_) {
        event->ignore();
        // Without a tray a hidden window could not be reached again.
        if (tray_ != nullptr)
            hide();
        else
            showMinimized();
        return;
    }
    // On a real exit the poll ends first, so it no longer works while the rest shuts down.
    poll_.reset();
    if (tray_ != nullptr) tray_->Remove();
    // A minimised or maximised window is saved with its normal place.
    const QRect rect = isMinimized() || isMaximized() ? normalGeometry() : geometry();
    WriteWindowRect(
        {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()});
    event->accept();
    // Emitted last, when the poll is stopped, the tray icon removed and the window's place
    // written, since the receiver ends the program.
    Q_EMIT Finished();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Minimising goes to the tray where there is one. Hiding waits for the next turn of the event
    // loop, so the state change is finished before the window disappears. Without a tray the
    // minimised window stays as it is.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_ != nullptr)
        QTimer::singleShot(0, this, &QWidget::hide);
}

// Enter and Escape that reach the window itself are accepted without any action, so they are not
// passed on; other keys get Qt's normal handling.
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
    // A negative result means the code is no index ticker. Index quotes are still passed on below,
    // as an index may also stand in the watchlist.
    const int ticker = IndexTickerOf(code);
    if (ticker >= 0)
        tickers_[static_cast<std::size_t>(ticker)]->setText(
            FromGbk(IndexTickerText(ticker, quote)));
    watchlist_->ApplyQuote(code, quote);
    portfolio_->ApplyQuote(code, quote);
}

// Simulated prices say so where the user looks: the caption and the tray; a
// replayed day says which day it is.
void MainWindow::ShowPriceSource(const PriceSource& source) {
    // A replay date wins over the simulated flag; with neither, the mark is empty and the caption
    // returns to its plain form.
    QString mark;
    if (!source.replayDate.empty())
        mark = QStringLiteral(" - 回放 ") + QString::fromStdString(source.replayDate);
    else if (source.simulated)
        mark = QStringLiteral(" - 模拟行情");
    setWindowTitle(QStringLiteral("Quovix(主窗口)") + mark);
    if (tray_ != nullptr) tray_->ShowMark(mark);
}

// Needs watchlist_ and the tray decision, so it runs after CreateControls. The small window has no
// parent widget and is owned by ticker_; the raw pointer is for the connections and lambdas.
void MainWindow::AttachTicker(QuoteSignals& quoteSignals) {
    ticker_ = std::make_unique<TickerWindow>(parts_.quotes, parts_.detailWindows);
    TickerWindow* ticker = ticker_.get();
    connect(&quoteSignals, &QuoteSignals::QuoteStored, ticker, &TickerWindow::ApplyQuote);
    connect(watchlist_, &WatchlistTab::PollListChanged, ticker, &TickerWindow::KeepPolledCodes);
    connect(watchlist_, &WatchlistTab::MenuOpening, this,
            [ticker](QMenu* menu, const std::string& code) {
                // The entries are added each time the watchlist's menu opens, so their check marks
                // show the ticker's state at that moment.
                menu->addSeparator();
                QAction* shown = menu->addAction(QStringLiteral("显示在小窗"), ticker,
                                                 [ticker, code] { ticker->ToggleCode(code); });
                shown->setCheckable(true);
                // setChecked does not emit triggered, so setting the mark here does not call
                // ToggleCode.
                shown->setChecked(ticker->Shows(code));
                // The menu can open with no stock under it, and then there is no code to toggle.
                shown->setEnabled(!code.empty());
                QAction* through = menu->addAction(QStringLiteral("小窗点击穿透"), ticker,
                                                   &TickerWindow::SetClickThrough);
                through->setCheckable(true);
                through->setChecked(ticker->ClickThrough());
            });
    if (tray_ == nullptr) return;
    // Passes both states together, so either of the two change signals can use it. The call at the
    // end gives the tray its starting state.
    const auto showState = [this, ticker] {
        tray_->ShowTicker(ticker->IsOpen(), ticker->ClickThrough());
    };
    connect(tray_, &TrayIcon::TickerRequested, ticker, &TickerWindow::SetOpen);
    connect(tray_, &TrayIcon::TickerClickThroughRequested, ticker, &TickerWindow::SetClickThrough);
    connect(ticker, &TickerWindow::OpenChanged, this, showState);
    connect(ticker, &TickerWindow::ClickThroughChanged, this, showState);
    showState();
}

void MainWindow::ShowAlertLog() {
    // Made once and then reused; being a child of this window, it is deleted with it.
    if (alertLog_ == nullptr) alertLog_ = new AlertLogWindow(GetProgramFolder(), this);
    alertLog_->show();
    alertLog_->raise();
    alertLog_->activateWindow();
}

void MainWindow::StartPoll() {
    poll_.reset();  // the running one ends first
    QuotePollSettings settings;
    // The interval is read from the options at each start, so a changed setting takes effect by
    // calling this method again.
    settings.interval =
        QuotePollSettings::IntervalOr(std::chrono::seconds(ReadUserOptions().pollSeconds));
    settings.sources = parts_.sources;
    settings.figures = parts_.figures;
    poll_ = std::make_unique<QuotePoll>(parts_.quotes, settings);
    poll_->Start();
}

// The cycle is recorded first, because both the text and the stale state are read from freshness_
// afterwards.
void MainWindow::ShowPollCycle(const PollCycle& cycle) {
    freshness_.Cycle(cycle);
    pollState_->setText(FromGbk(freshness_.Text()));
    // Stale prices keep their place but say so: the time turns grey.
    pollState_->setStyleSheet(freshness_.Stale() ? QStringLiteral("color: gray;") : QString());
    LayOut();  // a longer text takes more room
}
