#include "quotes/stock_quote.h"

#include <array>

#include "base/text_utils.h"

StockQuote::~StockQuote() = default;

void StockQuote::Reset() {
    name.clear();
    open = prevClose = price = volume = amount = high = low = 0;
    for (QuoteLevel& level : levels) level = QuoteLevel{};
}

bool SplitQuoteLine(std::string_view line, std::string_view& code, std::string_view& payload) {
    const std::size_t first = line.find('"');
    if (first == std::string_view::npos) return false;
    const std::size_t second = line.find('"', first + 1);
    if (second == std::string_view::npos) return false;
    // The code is the eight characters before the character (the "=") that
    // precedes the first double quote.
    const std::size_t codeEnd = first == 0 ? 0 : first - 1;
    const std::size_t codeStart = codeEnd > 8 ? codeEnd - 8 : 0;
    code = line.substr(codeStart, codeEnd - codeStart);
    payload = line.substr(first + 1, second - first - 1);
    return true;
}

std::string QuoteLineMinute(std::string_view line) {
    const std::size_t colon = line.rfind(':');
    if (colon == std::string_view::npos || colon < 5) return {};
    return std::string(line.substr(colon - 5, 5));
}

bool StockQuote::ParseQuoteLine(const std::string& line) {
    Reset();
    std::string_view lineCode, payload;
    if (!SplitQuoteLine(line, lineCode, payload)) return false;
    code.assign(lineCode);
    StorePayload(payload);
    return true;
}

bool StockQuote::ParseQuoteLineAt(const std::string& line, const std::string& label,
                                  bool clearFirst) {
    if (clearFirst) Reset();
    std::string_view lineCode, payload;
    if (!SplitQuoteLine(line, lineCode, payload)) return false;
    if (code == label) StorePayload(payload);
    return true;
}

void StockQuote::StorePayload(std::string_view payload) {
    // Only fields 0-31 are used; a missing field reads as empty, as with FieldList.
    constexpr std::size_t kUsedFields = 32;
    std::array<std::string_view, kUsedFields> f{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < kUsedFields && start <= payload.size(); ++i) {
        std::size_t end = payload.find(',', start);
        if (end == std::string_view::npos) end = payload.size();
        f[i] = payload.substr(start, end - start);
        start = end + 1;
    }
    ++updateCount;
    name.assign(f[0]);
    open = ParseDouble(f[1]);
    prevClose = ParseDouble(f[2]);
    price = ParseDouble(f[3]);
    high = ParseDouble(f[4]);
    low = ParseDouble(f[5]);
    volume = ParseDouble(f[8]);
    amount = ParseDouble(f[9]);
    for (std::size_t i = 0; i < 10; ++i) {
        levels[i].volume = ParseInt(f[10 + 2 * i]);
        levels[i].price = ParseDouble(f[11 + 2 * i]);
    }
    time.assign(f[31]);
}

void StockQuote::CopyFrom(const StockQuote& other) {
    updateCount = other.updateCount;
    name = other.name;
    time = other.time;
    open = other.open;
    prevClose = other.prevClose;
    price = other.price;
    volume = other.volume;
    amount = other.amount;
    high = other.high;
    low = other.low;
    for (std::size_t i = 0; i < 10; ++i) levels[i] = other.levels[i];
}

// Without a previous close (no data yet) there is no change to show.
double StockQuote::ChangeRatio() const {
    return prevClose != 0 ? (price - prevClose) / prevClose : 0;
}

double StockQuote::OpenChangeRatio() const {
    return prevClose != 0 ? (open - prevClose) / prevClose : 0;
}
