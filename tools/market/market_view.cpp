/*
 * Answers the MarketView questions from the price model, with moment_ fixed at construction, so
 * that all answers of one view describe the same instant.
 */
#include "tools/market/market_view.h"

#include "tools/market/quote_lines.h"

const StockInfo* ModelView::Find(std::string_view code) const {
    return model_.Universe().Find(code);
}

const StockInfo* ModelView::FindBySecid(std::string_view secid) const {
    return model_.Universe().FindBySecid(secid);
}

MarketQuote ModelView::Quote(const StockInfo& stock) const {
    return model_.Quote(stock, moment_);
}

void ModelView::AppendQuoteLine(const StockInfo& stock, std::string& text) const {
    ::AppendQuoteLine(Quote(stock), text);
}

std::vector<MarketQuote> ModelView::Minutes(const StockInfo& stock) const {
    // Both marks before the open are negative, so this covers them; from label 0 on, the day's
    // path is cut at the last label reached.
    if (moment_.lastLabel < 0) return {};
    return model_.MinuteQuotes(stock, model_.Day(stock, moment_.ordinal), moment_.lastLabel);
}

std::string ModelView::MinuteLines(const StockInfo& stock) const {
    std::string text;
    AppendMinuteLines(model_, stock, moment_.ordinal, moment_.date, moment_.lastLabel, text);
    return text;
}
