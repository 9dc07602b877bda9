#pragma once
// The program's home: the watchlist with live prices, the three index tickers,
// the command buttons, the tab strip and the tray icon. Closing only hides it
// (minimises it where the desktop has no tray); "退出程序" ends the program.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "quote_list/watchlist.h"
#include "quotes/main_force_feed.h"
#include "quotes/price_alert.h"
#include "quotes/quote_manager.h"
#include "quotes/quote_poll.h"

class AlertPopup;
class OwnerDrawButton;
class QLineEdit;
class QListWidget;
class QPushButton;
class QuoteListCtrl;
class StockDirectory;
class TabStrip;
class TrayIcon;

class MainWindow : public QWidget, public QuoteListener, public MainForceListener {
    Q_OBJECT
public:
    static constexpr int kTabWatchlist = 0;
    static constexpr int kTabHall = 1;
    static constexpr int kTabSettings = 2;
    static constexpr int kTabSuggestion = 3;

    // Loads the watchlist, follows its codes and starts the quote poll and the
    // main-force feed (none in tests), which outlives the window.
    MainWindow(StockDirectory& directory, QuoteManager& quotes, MainForceFeed* feed = nullptr,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The commands of the buttons, the tray menu and a second start.
    void AddToWatchlist();
    void AddStock(const std::string& code);
    void ModifySelected();
    void DeleteSelected();
    void MoveSelected(bool up);
    void OpenSelected();
    void OpenByCode();
    void OpenIndex(int ticker);
    void ChooseTab(int item);
    void ShowFromTray();
    void RequestExit();

    // Opens the detail window of a key ("sh600000#..."). The detail window
    // comes later; until then the request only goes out as a signal.
    void OpenDetailWindow(const std::string& key);

    // QuoteListener, called on the poll thread: values are handed over.
    void OnQuoteStored(const std::string& code, const MinuteSeries& series) override;
    void OnPollStatus(const std::string& text) override;
    // MainForceListener, called on the feed thread.
    void MainForceCycleEnded(bool downloaded) override;

    Watchlist& Rows() { return watchlist_; }
    QuoteListCtrl* List() const { return list_; }
    TabStrip* Tabs() const { return tabs_; }
    QLineEdit* CodeBox() const { return codeBox_; }
    OwnerDrawButton* Ticker(int index) const {
        return tickers_.at(static_cast<std::size_t>(index));
    }
    OwnerDrawButton* CommandButton(const QString& caption) const;
    QLineEdit* StatusField() const { return status_; }
    QListWidget* LogList() const { return log_; }
    QPushButton* SnapshotButton() const { return snapshot_; }
    // An alert waits for its popup (the 100 ms timer runs).
    bool AlertPending() const { return alertTimer_.isActive(); }
    // The popup shown for entry, or none.
    AlertPopup* PopupOf(const std::string& entry) const;

Q_SIGNALS:
    void DetailWindowRequested(const QString& key);
    // The tray menu's "关于软件".
    void AboutRequested();
    // The window really closed ("退出程序"): the program ends.
    void Finished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void PlaceWindow();
    void LayOut();
    void TabClicked();
    void ApplyQuote(const std::string& code, const StockQuote& quote);
    void ShowPendingAlert();
    AlertPopup* NewPopup(const std::string& entry);
    void PopupClosed(const std::string& entry);
    void StopAlerts(const std::string& entry);
    void ReloadWatchlist();
    void StartSnapshot();
    void AppendLog(const QString& line);
    // Runs a change of the watchlist that keeps its rows where they are and
    // tells the list which cells changed.
    void ChangeRows(const std::function<void()>& change);
    void RefreshPollList();
    // Stops the workers' calls into the window; they may run on.
    void DetachWorkers();

    StockDirectory& directory_;
    QuoteManager& quotes_;
    MainForceFeed* feed_;
    Watchlist watchlist_;
    PriceAlerts alerts_;
    std::array<QPointer<AlertPopup>, PriceAlerts::kTableSize> popups_;
    QTimer alertTimer_;
    QuotePoll poll_;
    bool exiting_ = false;

    TabStrip* tabs_ = nullptr;
    QuoteListCtrl* list_ = nullptr;
    std::array<OwnerDrawButton*, 6> commands_{};
    QLineEdit* codeBox_ = nullptr;
    OwnerDrawButton* openButton_ = nullptr;
    std::array<OwnerDrawButton*, 3> tickers_{};
    TrayIcon* tray_ = nullptr;
    // Diagnostics: laid out with no width, yet reachable from the keyboard.
    QListWidget* pollList_ = nullptr;
    QLineEdit* status_ = nullptr;
    QListWidget* log_ = nullptr;
    QLineEdit* logDetail_ = nullptr;
    QLineEdit* dateField_ = nullptr;
    QPushButton* reload_ = nullptr;
    QPushButton* saveData_ = nullptr;
    QPushButton* snapshot_ = nullptr;
    // The one-time snapshot of all stocks, off the GUI thread.
    std::jthread snapshotWorker_;
};
