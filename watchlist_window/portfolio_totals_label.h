#pragma once
// The portfolio's totals in one line, each figure coloured by its sign like
// the prices: 总市值, 当日盈亏 and 总盈亏 in the main window's status area; the
// holdings tab adds 持仓盈亏 and 已清仓盈亏.
#include <QLabel>

struct PortfolioTotals;

class PortfolioTotalsLabel : public QLabel {
    Q_OBJECT
public:
    explicit PortfolioTotalsLabel(bool detailed, QWidget* parent = nullptr);

    void Show(const PortfolioTotals& totals);
    // Room for large figures, so the line need not move as they change.
    int ReservedWidth() const;

private:
    bool detailed_;
};
