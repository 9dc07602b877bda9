/*
 * Writes market quotes as the quote service's text lines, for a list of codes or for the minutes
 * of a day. A list is split and checked as a whole before the view is asked for any line, so one
 * malformed code turns the entire answer into the failure line. Minute history takes its quotes
 * from the price model, stamps each with date and time, and sends them through the same line
 * writer as single quotes. Lines are appended to a text the caller owns, each with its newline.
 */
#include "tools/market/quote_lines.h"

#include <algorithm>

#include "quotes/quote_line_writer.h"

void AppendQuoteLine(const MarketQuote& quote, std::string& text) {
    // The record made by StockQuoteOf is given no date, so the date goes to the writer separately.
    WriteQuoteLine(StockQuoteOf(quote), quote.date, text);
    text += '\n';
}

StockQuote StockQuoteOf(const MarketQuote& quote) {
    StockQuote record;
    record.code = quote.stock->code;
    record.name = quote.stock->name;
    record.time = quote.time;
    record.open = quote.open;
    record.prevClose = quote.prevClose;
    record.price = quote.price;
    record.high = quote.high;
    record.low = quote.low;
    record.volume = quote.volume;
    record.amount = quote.amount;
    // Levels 0 to 4 are the bids and 5 to 9 the asks; the replay's QuoteOf splits them the same
    // way. The cast drops any fraction of a volume.
    for (std::size_t level = 0; level < 5; ++level) {
        record.levels[level] = {quote.bids[level].price,
                                static_cast<int>(quote.bids[level].volume)};
        record.levels[level + 5] = {quote.asks[level].price,
                                    static_cast<int>(quote.asks[level].volume)};
    }
    return record;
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
    // "sh60051" and "shop" fail here, while "s_sh600519" passes because it starts with neither
    // prefix.
    if (code.starts_with("sh") || code.starts_with("sz")) {
        if (code.size() != 8) return false;
        for (const char c : code.substr(2)) {
            if (c < '0' || c > '9') return false;
        }
    }
    return true;
}

// The views point into the caller's text, which must outlive them. "a,,b," gives a and b; repeated
// codes stay and are answered each time.
std::vector<std::string_view> CodesOfList(std::string_view codeList) {
    std::vector<std::string_view> codes;
    while (!codeList.empty()) {
        const std::size_t comma = codeList.find(',');
        if (comma != 0) codes.push_back(codeList.substr(0, comma));
        codeList =
            comma == std::string_view::npos ? std::string_view{} : codeList.substr(comma + 1);
    }
    return codes;
}

std::string QuoteListAnswer(const PriceModel& model, const MarketMoment& moment,
                            std::string_view codeList) {
    return QuoteListAnswer(ModelView(model, moment), codeList);
}

std::string QuoteListAnswer(const MarketView& view, std::string_view codeList) {
    const std::vector<std::string_view> codes = CodesOfList(codeList);
    // An empty list passes this check and yields an empty answer, not the failure line.
    if (!std::all_of(codes.begin(), codes.end(), IsWellFormedCode))
        return "var hq_str_sys_auth=\"FAILED\";\n";
    std::string answer;
    for (const std::string_view code : codes) {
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
    // A negative label means the first minute has not come; the model is not asked then.
    if (lastLabel < 0) return;
    const DayPath day = model.Day(stock, ordinal);
    std::vector<MarketQuote> quotes = model.MinuteQuotes(stock, day, lastLabel);
    for (int label = 0; label <= lastLabel; ++label) {
        // Stamped in place: a quote of label 0 with second 7 gets the time "09:30:07".
        MarketQuote& quote = quotes[static_cast<std::size_t>(label)];
        const int second = day.seconds[static_cast<std::size_t>(label)];
        quote.date = date;
        quote.time = LabelText(label) + (second < 10 ? ":0" : ":") + std::to_string(second);
        AppendQuoteLine(quote, text);
    }
}
