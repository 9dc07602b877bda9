#pragma once
// The program's home: the watchlist with live prices, the three index tickers,
// the command buttons, the tab strip and the tray icon. Closing only hides it
// (minimises it where the desktop has no tray); "退出程序" ends the program.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "quotes/poll_freshness.h"
#include "quotes/quote_poll.h"
#include "quotes/simulated_market.h"

class AlertAnnouncer;
class AlertCenter;
class AlertLogWindow;
class BossKey;
class DayFiguresBook;
class DetailWindowService;
class DiagnosticsPanel;
class MainForceSignals;
class OwnerDrawButton;
class PortfolioPanel;
class QLabel;
class QLineEdit;
class QuoteManager;
class QuoteSignals;
class QuoteSourceChooser;
class QuoteSourceLabel;
class StockDirectory;
class StockQuote;
class TabStrip;
class TickerWindow;
class TrayIcon;
class WatchlistTab;

// What the main window works with; the application owns all of it.
struct MainWindowParts {
    StockDirectory& directory;
    QuoteManager& quotes;
    DetailWindowService& detailWindows;
    // The main-force feed's cycles (none in tests).
    MainForceSignals* feedSignals = nullptr;
    // Makes the stock hall the first time its tab is chosen (none: the tab
    // stays inert).
    std::function<QWidget*(QWidget* parent)> makeStockHall;
    // Which quote service the poll and the snapshot ask (none: the first
    // alone), and the followed stocks' figures beyond their quotes (none: not
    // kept).
    QuoteSourceChooser* sources = nullptr;
    DayFiguresBook* figures = nullptr;
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabWatchlist = 0;
    static constexpr int kTabHall = 1;
    static constexpr int kTabSettings = 2;
    static constexpr int kTabSuggestion = 3;
    static constexpr int kTabAlertLog = 4;
    static constexpr int kTabHoldings = 5;
    static constexpr int kTabAlertRules = 6;

    // Loads the watchlist, follows its codes and starts the quote poll, which
    // it owns.
    explicit MainWindow(MainWindowParts parts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The add dialog for code (may be empty); a confirmed entry is added.
    void AddStock(const std::string& code);
    // "记一笔交易" for code.
    void RecordTrade(const std::string& code);
    // The tray's "打开主窗口" and a second start of the program.
    void ShowFromTray();
    // "退出程序": the window closes for good 100 ms later.
    void RequestExit();
    // A line for the diagnostics log list.
    void AppendLog(const QString& line);

Q_SIGNALS:
    // The tray menu's "关于软件".
    void AboutRequested();
    // The diagnostics commands 1031 "股价分析" and 1045 / 1046 (load the
    // monitoring files of date into today's or yesterday's library).
    void AnalysisRequested();
    void MonitoringLoadRequested(bool today, const QString& date);
    // The window really closed ("退出程序"): the program ends.
    void Finished();
    // "参数设置" was confirmed: the options of data/quovix.ini may have changed.
    void OptionsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void CreateAlertCenter();
    void PlaceWindow();
    void LayOut();
    void TabClicked();
    void ChooseTab(int item);
    void OpenByCode();
    void OpenIndex(int ticker);
    void OpenDetailWindow(const std::string& key);
    void ApplyQuote(const std::string& code, const StockQuote& quote);
    void ShowAlertLog();
    // Starts the quote poll anew with the interval of the user's options.
    void StartPoll();
    void ShowPriceSource(const PriceSource& source);
    void ShowPollCycle(const PollCycle& cycle);
    void AttachTicker(QuoteSignals& quoteSignals);

    MainWindowParts parts_;
    bool exiting_ = false;

    TabStrip* tabs_ = nullptr;
    WatchlistTab* watchlist_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    OwnerDrawButton* openButton_ = nullptr;
    std::array<OwnerDrawButton*, 3> tickers_{};
    // How current the prices are: their time, "休市", or greyed when stale.
    QLabel* pollState_ = nullptr;
    PollFreshness freshness_;
    // Where the prices come from, left of pollState_ (none without sources).
    QuoteSourceLabel* quoteSource_ = nullptr;
    TrayIcon* tray_ = nullptr;
    AlertAnnouncer* announcer_ = nullptr;
    AlertCenter* alertCenter_ = nullptr;
    AlertLogWindow* alertLog_ = nullptr;
    BossKey* bossKey_ = nullptr;
    // A window of its own, on top of the others.
    std::unique_ptr<TickerWindow> ticker_;
    QWidget* hall_ = nullptr;
    DiagnosticsPanel* diagnostics_ = nullptr;
    PortfolioPanel* portfolio_ = nullptr;
    // Last: stopped first, before the rows it reports into go away.
    std::unique_ptr<QuotePoll> poll_;
};
