#include "tools/market/quote_lines.h"

#include <cstdio>

namespace {

void Append(std::string& text, const char* format, double value) {
    char number[64];
    std::snprintf(number, sizeof number, format, value);
    text += number;
    text += ',';
}

}  // namespace

std::string QuoteLine(const MarketQuote& quote) {
    const StockInfo& stock = *quote.stock;
    const bool shanghai = stock.code[1] == 'h';
    // Shanghai indexes carry four decimals, everything else three.
    const char* priceFormat = stock.index && shanghai ? "%.4f" : "%.3f";
    std::string payload = stock.name + ',';
    for (const double price : {quote.open, quote.prevClose, quote.price, quote.high, quote.low})
        Append(payload, priceFormat, price);
    Append(payload, "%.3f", quote.bids[0].price);
    Append(payload, "%.3f", quote.asks[0].price);
    Append(payload, "%.0f", quote.volume);
    Append(payload, "%.3f", quote.amount);
    for (const auto* side : {&quote.bids, &quote.asks}) {
        for (const BookLevel& level : *side) {
            Append(payload, "%.0f", static_cast<double>(level.volume));
            Append(payload, "%.3f", level.price);
        }
    }
    payload += quote.date + ',' + quote.time + ",00";
    if (shanghai) payload += ',';
    return "var hq_str_" + stock.code + "=\"" + payload + "\";\n";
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
    std::string answer;
    while (!codeList.empty()) {
        const std::size_t comma = codeList.find(',');
        const std::string_view code = codeList.substr(0, comma);
        codeList =
            comma == std::string_view::npos ? std::string_view{} : codeList.substr(comma + 1);
        if (code.empty()) continue;
        if (!IsWellFormedCode(code)) return "var hq_str_sys_auth=\"FAILED\";\n";
        const StockInfo* stock = model.Universe().Find(code);
        if (stock == nullptr)
            answer += "var hq_str_" + std::string(code) + "=\"\";\n";
        else
            answer += QuoteLine(model.Quote(*stock, moment));
    }
    return answer;
}

std::string MinuteHistoryAnswer(const PriceModel& model, const StockInfo& stock,
                                const MarketMoment& moment) {
    std::string answer;
    const DayPath day = model.Day(stock, moment.ordinal);
    for (int label = 0; label <= moment.lastLabel; ++label) {
        MarketQuote quote = model.QuoteAtLabel(stock, day, label);
        char second[8];
        std::snprintf(second, sizeof second, ":%02d", day.seconds[static_cast<std::size_t>(label)]);
        quote.date = moment.date;
        quote.time = LabelText(label) + second;
        answer += QuoteLine(quote);
    }
    return answer;
}
