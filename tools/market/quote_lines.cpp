#include "tools/market/quote_lines.h"

#include "base/number_format.h"

namespace {

void Append(std::string& text, double value, int decimals) {
    text += FormatFixed(value, decimals);
    text += ',';
}

}  // namespace

void AppendQuoteLine(const MarketQuote& quote, std::string& text) {
    const StockInfo& stock = *quote.stock;
    const bool shanghai = stock.code[1] == 'h';
    // Shanghai indexes carry four decimals, everything else three.
    const int priceDecimals = stock.index && shanghai ? 4 : 3;
    text += "var hq_str_";
    text += stock.code;
    text += "=\"";
    text += stock.name;
    text += ',';
    for (const double price : {quote.open, quote.prevClose, quote.price, quote.high, quote.low})
        Append(text, price, priceDecimals);
    Append(text, quote.bids[0].price, 3);
    Append(text, quote.asks[0].price, 3);
    Append(text, quote.volume, 0);
    Append(text, quote.amount, 3);
    for (const auto* side : {&quote.bids, &quote.asks}) {
        for (const BookLevel& level : *side) {
            Append(text, static_cast<double>(level.volume), 0);
            Append(text, level.price, 3);
        }
    }
    text += quote.date;
    text += ',';
    text += quote.time;
    text += shanghai ? ",00,\";\n" : ",00\";\n";
}

std::string QuoteLine(const MarketQuote& quote) {
    std::string line;
    AppendQuoteLine(quote, line);
    return line;
}

bool IsWellFormedCode(std::string_view code) {
    if (code.empty()) return false;
    for (const char c : code) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    if (code.starts_with("sh") || code.starts_with("sz")) {
        if (code.size() != 8) return false;
        for (const char c : code.substr(2)) {
            if (c < '0' || c > '9') return false;
        }
    }
    return true;
}

std::string QuoteListAnswer(const PriceModel& model, const MarketMoment& moment,
                            std::string_view codeList) {
    return QuoteListAnswer(ModelView(model, moment), codeList);
}

std::string QuoteListAnswer(const MarketView& view, std::string_view codeList) {
    std::string answer;
    while (!codeList.empty()) {
        const std::size_t comma = codeList.find(',');
        const std::string_view code = codeList.substr(0, comma);
        codeList =
            comma == std::string_view::npos ? std::string_view{} : codeList.substr(comma + 1);
        if (code.empty()) continue;
        if (!IsWellFormedCode(code)) return "var hq_str_sys_auth=\"FAILED\";\n";
        const StockInfo* stock = view.Find(code);
        if (stock == nullptr)
            answer += "var hq_str_" + std::string(code) + "=\"\";\n";
        else
            view.AppendQuoteLine(*stock, answer);
    }
    return answer;
}

std::string MinuteHistoryAnswer(const PriceModel& model, const StockInfo& stock,
                                const MarketMoment& moment) {
    std::string answer;
    AppendMinuteLines(model, stock, moment.ordinal, moment.date, moment.lastLabel, answer);
    return answer;
}

void AppendMinuteLines(const PriceModel& model, const StockInfo& stock, int ordinal,
                       const std::string& date, int lastLabel, std::string& text) {
    if (lastLabel < 0) return;
    const DayPath day = model.Day(stock, ordinal);
    std::vector<MarketQuote> quotes = model.MinuteQuotes(stock, day, lastLabel);
    for (int label = 0; label <= lastLabel; ++label) {
        MarketQuote& quote = quotes[static_cast<std::size_t>(label)];
        const int second = day.seconds[static_cast<std::size_t>(label)];
        quote.date = date;
        quote.time = LabelText(label) + (second < 10 ? ":0" : ":") + std::to_string(second);
        AppendQuoteLine(quote, text);
    }
}
