/*
 * Keeps the watchlist's holdings columns and the totals line in step with one Portfolio, which the
 * holdings tab shares. Changed redraws the columns and the totals; TradesChanged and a changed
 * poll list lead to FollowPositions, which puts held stocks back on the poll list. The constructor
 * makes these connections, so the signals raised by Open already reach them.
 */
#include "watchlist_window/portfolio_panel.h"

#include <algorithm>

#include "quotes/quote_manager.h"
#include "watchlist_window/holdings_tab.h"
#include "watchlist_window/portfolio.h"
#include "watchlist_window/portfolio_totals_label.h"
#include "watchlist_window/watchlist_tab.h"

PortfolioPanel::PortfolioPanel(const StockDirectory& directory, QuoteManager& quotes,
                               WatchlistTab& watchlist, QWidget* window)
    : QObject(window),
      quotes_(quotes),
      watchlist_(watchlist),
      portfolio_(new Portfolio(directory, window)),
      tab_(new HoldingsTab(*portfolio_, window)),
      totals_(new PortfolioTotalsLabel(false, window)) {
    tab_->setObjectName(QStringLiteral("holdings"));
    tab_->hide();
    totals_->setObjectName(QStringLiteral("portfolioTotals"));
    connect(portfolio_, &Portfolio::Changed, this, [this](const std::string& code) {
        watchlist_.ShowHoldings(portfolio_->Book(), code);
        ShowTotals();
    });
    connect(portfolio_, &Portfolio::TradesChanged, this, &PortfolioPanel::FollowPositions);
    // A deleted watchlist row takes its code off the poll list: held, it
    // comes back.
    connect(&watchlist_, &WatchlistTab::PollListChanged, this, &PortfolioPanel::FollowPositions);
    connect(&watchlist_, &WatchlistTab::TradeRequested, this, &PortfolioPanel::RecordTrade);
}

void PortfolioPanel::Open() {
    portfolio_->Open();
}

void PortfolioPanel::FollowPositions() {
    // Held in a local taken before the loop, so codes appended below do not disturb the search.
    const std::vector<std::string> polled = quotes_.PollList();
    for (const auto& [code, position] : portfolio_->Book().Positions()) {
        // A position sold down to zero can stay in the book, but it needs no polling.
        if (position.figures.shares <= 0) continue;
        if (std::find(polled.begin(), polled.end(), code) == polled.end())
            quotes_.AppendToPollList(code);
        quotes_.Follow(code, nullptr);
    }
}

void PortfolioPanel::RecordTrade(const std::string& code) {
    portfolio_->RecordTrade(code);
}

void PortfolioPanel::ApplyQuote(const std::string& code, const StockQuote& quote) {
    portfolio_->ApplyQuote(code, quote);
}

void PortfolioPanel::ShowTotals() {
    totals_->Show(portfolio_->Book().Totals());
    totals_->setVisible(!tabShown_ && !portfolio_->Book().Positions().empty());
}

int PortfolioPanel::LayOut(const QRect& tabArea, bool tabShown, const QRect& statusRow) {
    tab_->setGeometry(tabArea);
    tab_->setVisible(tabShown);
    // Must be stored before ShowTotals, which hides the totals while the tab is up.
    tabShown_ = tabShown;
    ShowTotals();
    const int width = std::min(totals_->ReservedWidth(), statusRow.width());
    // QRect::right() is the last column inside the row, hence the + 1: a row from 0 with width 800
    // has right() 799, so a label 500 wide starts at 300.
    totals_->setGeometry(statusRow.right() + 1 - width, statusRow.top(), width, statusRow.height());
    return totals_->x();
}
