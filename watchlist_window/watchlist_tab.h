#pragma once
// The watchlist tab of the main window: the list of watched stocks, its six
// command buttons (1004 "加入自选" … 1040 "下移"), the rows' live prices and
// main-force figures, and the alerts of the rows' limits, which it hands to
// the main window's one alert output. Its controls are children of the main
// window, which places them.
#include <QObject>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "quote_list/watchlist.h"
#include "quotes/alert_engine.h"
#include "quotes/change_alerts.h"

struct DayFigures;
class PortfolioBook;
class OwnerDrawButton;
class QMenu;
class QPoint;
class QWidget;
class QuoteListCtrl;
class QuoteManager;
class WatchGroupsView;
class StockDirectory;
class StockQuote;

class WatchlistTab : public QObject {
    Q_OBJECT
public:
    // The rows' alerts go to output, which outlives the tab.
    WatchlistTab(StockDirectory& directory, QuoteManager& quotes, AlertOutput& output,
                 QWidget* window);

    // The rows of gplist.ini after the index rows, each followed at once.
    void LoadAndFollow();
    // 1015 of the diagnostics: the file's rows are appended once more.
    void Reload();
    // The add dialog for code (may be empty); a confirmed entry is added.
    void AddStock(const std::string& code);

    // The buttons at y, the list from listTop down to listBottom.
    void LayOut(int left, int y, int width, int listTop, int listBottom, bool shown);

    // A stored quote of code and the feed's end of cycle.
    void ApplyQuote(const std::string& code, const StockQuote& quote);
    void FillMainForceColumn(bool downloaded);
    // The holdings columns of the rows of code (every row for "").
    void ShowHoldings(const PortfolioBook& book, const std::string& code);
    // The day's figures of code in its rows.
    void ShowFigures(const std::string& code, const DayFigures& figures);
    // An alert popup's "不再提醒该股票": the entry's row keeps code and name.
    void StopAlerts(const std::string& entry);

    // The engine of the rows' alerts, for the alert settings.
    AlertEngine& Alerts() { return alerts_; }
    // The watched stocks, each once: code and GBK name.
    std::vector<std::pair<std::string, std::string>> Stocks() const;
    // What the add/modify dialog's "其他提醒..." opens for a code.
    void SetRulesOpener(std::function<void(const std::string& code, QWidget* parent)> opener) {
        rulesOpener_ = std::move(opener);
    }

    // The watchlist to and from a text file (UTF-8 out; UTF-8 or GBK in); what
    // an import skipped, and why, is shown in a message.
    void ExportTo(const QString& path);
    void ImportFrom(const QString& path);

Q_SIGNALS:
    // 1022 "查看分时图" or a double click.
    void OpenRequested(const std::string& key);
    // "查看K线图" of the list's menu: the drawn chart of a row's entry.
    void KlineRequested(const std::string& entry);
    // A row was deleted: its code left the poll list.
    void PollListChanged();
    // "记一笔交易" of the list's menu, for the row's code.
    void TradeRequested(const std::string& code);
    // The list's context menu is about to open on the row of code (empty: on
    // no row): others add their entries.
    void MenuOpening(QMenu* menu, const std::string& code);

private:
    void AddToWatchlist();
    void ModifySelected();
    void DeleteSelected();
    void MoveSelected(bool up);
    void OpenSelected();
    // Rows that get no prices because the quote manager is full: say why.
    void TellSlotsFull();
    void ShowContextMenu(const QPoint& at);

    StockDirectory& directory_;
    QWidget* window_;
    Watchlist watchlist_;
    ChangeAlerts changes_;
    // After changes_, which its change rule reads.
    AlertEngine alerts_;
    QuoteListCtrl* list_;
    std::array<OwnerDrawButton*, 6> commands_{};
    WatchGroupsView* groups_ = nullptr;
    std::function<void(const std::string&, QWidget*)> rulesOpener_;
};
