/*
 * Builds the totals line as rich text from a list of captions and values, with two more profits in
 * the detailed form. ReservedWidth measures a sample of the same line, so its captions and gaps
 * must follow any change made in Show.
 */
#include "watchlist_window/portfolio_totals_label.h"

#include <utility>
#include <vector>

#include "base/number_format.h"
#include "portfolio/portfolio_book.h"
#include "quote_list/quote_colours.h"
#include "ui_common/shared_resources.h"

PortfolioTotalsLabel::PortfolioTotalsLabel(bool detailed, QWidget* parent)
    : QLabel(parent), detailed_(detailed) {
    setFont(ListFont());
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

int PortfolioTotalsLabel::ReservedWidth() const {
    const QString widest =
        detailed_ ? QStringLiteral(
                        "总市值:12345678.00  当日盈亏:-1234567.00  持仓盈亏:-1234567.00  "
                        "已清仓盈亏:-1234567.00  总盈亏:-1234567.00")
                  : QStringLiteral("总市值:12345678.00  当日盈亏:-1234567.00  总盈亏:-1234567.00");
    return fontMetrics().horizontalAdvance(widest);
}

void PortfolioTotalsLabel::Show(const PortfolioTotals& totals) {
    std::vector<std::pair<QString, double>> parts = {
        {QStringLiteral("总市值"), totals.marketValue},
        {QStringLiteral("当日盈亏"), totals.todayProfit}};
    if (detailed_) {
        // The total less the closed part is what the current holdings have made: 1500.00 in all
        // with 400.00 closed leaves 1100.00.
        parts.emplace_back(QStringLiteral("持仓盈亏"), totals.totalProfit - totals.closedProfit);
        parts.emplace_back(QStringLiteral("已清仓盈亏"), totals.closedProfit);
    }
    parts.emplace_back(QStringLiteral("总盈亏"), totals.totalProfit);
    QString html;
    // Index 0 gets no sign and no leading gap, so the market value must stay first in parts.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The market value is no gain: it stays black.
        const double value = parts[i].second;
        const QColor colour = QuoteColour(i == 0 ? FigureColour::Black : ColourAgainst(value, 0));
        const std::string sign = i == 0 ? std::string() : RiseSign(value, 0);
        // Rich text folds ordinary spaces, so the gap is made of non-breaking ones.
        html += QStringLiteral("%1%2:<span style=\"color:%3\">%4</span>")
                    .arg(i == 0 ? QString() : QStringLiteral("&nbsp;&nbsp;"), parts[i].first,
                         colour.name(), QString::fromStdString(sign + FormatFixed(value, 2)));
    }
    setText(html);
}
