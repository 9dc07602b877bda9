#pragma once
// The holdings tab "持仓" of the main window: every position with its figures,
// the totals, and below them the trades of the chosen stock, which can be
// recorded, changed and deleted; the trades go to and come from a CSV file.
#include <QWidget>
#include <cstdint>
#include <string>

class HoldingsModel;
class Portfolio;
class PortfolioTotalsLabel;
class QTableView;
class QTableWidget;
class QLabel;

class HoldingsTab : public QWidget {
    Q_OBJECT
public:
    HoldingsTab(Portfolio& portfolio, QWidget* parent = nullptr);

    // The chosen position's code, or "".
    std::string SelectedCode() const;
    void SelectCode(const std::string& code);
    // The id of the chosen trade, or 0.
    std::int64_t SelectedTrade() const;

private:
    void Changed(const std::string& code);
    void ShowTrades();
    void RecordTrade();
    void EditTrade();
    void DeleteTrade();
    void Export();
    void Import();

    Portfolio& portfolio_;
    HoldingsModel* model_;
    QTableView* positions_;
    PortfolioTotalsLabel* totals_;
    QLabel* tradesTitle_;
    QTableWidget* trades_;
    // The position shown below, kept through a reset of the list.
    std::string shownCode_;
};
