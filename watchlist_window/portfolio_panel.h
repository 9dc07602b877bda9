#pragma once
// The holdings of the main window in one place: the portfolio (its trades and
// figures), the holdings tab "持仓" and the totals in the status area, and
// the watchlist's holdings columns, all following the same quotes. The held
// stocks are polled whether or not the watchlist has them.
#include <QObject>
#include <QRect>
#include <string>

class HoldingsTab;
class Portfolio;
class PortfolioTotalsLabel;
class QWidget;
class QuoteManager;
class StockDirectory;
class StockQuote;
class WatchlistTab;

class PortfolioPanel : public QObject {
    Q_OBJECT
public:
    // The tab and the totals are children of window.
    PortfolioPanel(const StockDirectory& directory, QuoteManager& quotes, WatchlistTab& watchlist,
                   QWidget* window);

    // Opens data/portfolio.db (a message when it was damaged) and follows the
    // held stocks.
    void Open();
    Portfolio& Holdings() { return *portfolio_; }
    HoldingsTab& Tab() { return *tab_; }

    // "记一笔交易" for code.
    void RecordTrade(const std::string& code);
    void ApplyQuote(const std::string& code, const StockQuote& quote);

    // The tab over tabArea when shown; the totals at the right end of the
    // status row. Returns the left edge of what the totals take.
    int LayOut(const QRect& tabArea, bool tabShown, const QRect& statusRow);

private:
    void FollowPositions();
    // The totals show while the user holds or held stocks, and not over the
    // holdings tab, which has its own.
    void ShowTotals();

    QuoteManager& quotes_;
    WatchlistTab& watchlist_;
    Portfolio* portfolio_;
    HoldingsTab* tab_;
    PortfolioTotalsLabel* totals_;
    bool tabShown_ = false;
};
