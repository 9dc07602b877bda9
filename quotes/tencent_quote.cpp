#include "quotes/tencent_quote.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "base/text_lines.h"
#include "quotes/quote_fields.h"
#include "quotes/stock_code.h"

namespace {

constexpr int kSharesPerLot = 100;
constexpr double kYuanPerUnit = 10000;  // the amount field counts 10,000 yuan

// "v_" + code + "=" before the first double quote, the payload up to the
// last (a line ends with it and ";": found from the end, the line is not read
// twice); false for any other form.
bool SplitTencentLine(std::string_view line, std::string_view& code, std::string_view& payload) {
    constexpr std::size_t kPrefix = 2, kCode = 8;
    const std::size_t first = line.find('"');
    if (first == std::string_view::npos || first < kPrefix + kCode + 1 || line[first - 1] != '=')
        return false;
    if (line.substr(first - 1 - kCode - kPrefix, kPrefix) != "v_") return false;
    const std::size_t second = line.rfind('"');
    if (second == first) return false;
    code = line.substr(first - 1 - kCode, kCode);
    payload = line.substr(first + 1, second - first - 1);
    return true;
}

// "YYYYMMDDhhmmss" as the first service's "YYYY-MM-DD" and "hh:mm:ss".
bool SplitStamp(std::string_view stamp, std::string& date, std::string& time) {
    if (stamp.size() != 14 ||
        !std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const char* s = stamp.data();
    const char dateText[] = {s[0], s[1], s[2], s[3], '-', s[4], s[5], '-', s[6], s[7]};
    const char timeText[] = {s[8], s[9], ':', s[10], s[11], ':', s[12], s[13]};
    date.assign(dateText, sizeof dateText);
    time.assign(timeText, sizeof timeText);
    return true;
}

// The yuan of "price/volume/amount" (field 35), exact where the amount field
// is rounded to 10,000 yuan; 0 when the field has another form.
double AmountOfTrade(std::string_view trade) {
    QuoteFields parts(trade, '/');
    parts.Skip(2);
    return parts.HasMore() ? parts.Number() : 0;
}

// The volume unit of a line: lots, as the service documents, unless the
// amount per unit is about the price, which only shares give (the minute
// service counts STAR shares so). An index's amount is no price times its
// volume: lots.
int SharesPerUnit(const StockQuote& quote, double units) {
    if (IsMarketIndexCode(quote.code) || units <= 0 || quote.price <= 0) return kSharesPerLot;
    return quote.amount / units > quote.price * 10 ? kSharesPerLot : 1;
}

int LevelVolume(int units, int sharesPerUnit) {
    return static_cast<int>(std::clamp(std::int64_t{units} * sharesPerUnit, std::int64_t{INT_MIN},
                                       std::int64_t{INT_MAX}));
}

// Fields after the code, in the order they come. False when the line is not
// whole; then what was stored is cleared by the caller.
bool StoreTencentFields(QuoteFields& f, StockQuote& quote, QuoteExtras& extras) {
    quote.price = f.Number();      // 3
    quote.prevClose = f.Number();  // 4
    quote.open = f.Number();       // 5
    const double volumeUnits = f.Number();
    f.Skip(2);                                // 7 outer, 8 inner
    for (QuoteLevel& level : quote.levels) {  // 9-18 bids, 19-28 asks, volumes in units
        level.price = f.Number();
        level.volume = f.Integer();
    }
    f.Skip();                                              // 29 last trades
    if (!SplitStamp(f.Text(), extras.date, quote.time)) {  // 30
        quote.time.clear();
        extras.date.clear();
    }
    f.Skip(2);                               // 31 change, 32 %
    quote.high = f.Number();                 // 33
    quote.low = f.Number();                  // 34
    quote.amount = AmountOfTrade(f.Text());  // 35
    f.Skip();                                // 36 volume again
    if (!f.HasMore()) return false;
    if (quote.amount > 0)
        f.Skip();  // 37, the same rounded to 10,000 yuan
    else
        quote.amount = std::round(f.Number() * kYuanPerUnit * 100) / 100;
    extras.turnover = f.Number();  // 38
    f.Skip(8);                     // 39 P/E ... 46 P/B
    extras.limitUp = f.Number();   // 47
    extras.limitDown = f.Number();
    extras.volumeRatio = f.Number();

    // No trade yet today: no price, as the first service gives none.
    if (!(quote.high > 0)) quote.price = 0;
    const int sharesPerUnit = SharesPerUnit(quote, volumeUnits);
    quote.volume = volumeUnits * sharesPerUnit;
    if (sharesPerUnit != 1)
        for (QuoteLevel& level : quote.levels)
            level.volume = LevelVolume(level.volume, sharesPerUnit);
    return true;
}

}  // namespace

std::vector<std::string> TencentQuoteRequests(const std::string& serviceRoot,
                                              const std::vector<std::string>& codes) {
    std::vector<std::string> urls;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i % kTencentCodesPerRequest == 0)
            urls.push_back(serviceRoot + "/q=");
        else
            urls.back().push_back(',');
        urls.back() += codes[i];
    }
    return urls;
}

// Flattened, as the first service's reader: the field reads of a whole-market
// answer stay in registers.
[[gnu::flatten]] bool ParseTencentQuoteLine(std::string_view line, StockQuote& quote,
                                            QuoteExtras& extras) {
    // A whole line sets every field; any other is cleared here or below.
    const auto clear = [&] {
        quote.Reset();
        extras = QuoteExtras{};
    };
    std::string_view code, payload;
    if (!SplitTencentLine(line, code, payload)) {
        clear();
        return false;
    }
    quote.code.assign(code);
    if (!IsWellFormedStockCode(quote.code)) {
        clear();
        return false;
    }
    ++quote.updateCount;
    QuoteFields f(payload, '~');
    f.Skip();  // 0 market
    quote.name.assign(f.GbkText());
    const bool whole =
        f.Text() == code.substr(2) && StoreTencentFields(f, quote, extras);  // 2 six digits
    if (!whole) {
        std::string name = std::move(quote.name);
        clear();
        quote.name = std::move(name);
        quote.time.clear();
    }
    return true;
}

std::optional<StockQuote> ParseTencentQuoteLine(std::string_view line) {
    StockQuote quote;
    QuoteExtras extras;
    if (!ParseTencentQuoteLine(line, quote, extras)) return std::nullopt;
    return quote;
}

void ForEachTencentQuote(
    std::string_view answer,
    const std::function<void(const StockQuote&, const QuoteExtras&)>& onQuote) {
    StockQuote quote;
    QuoteExtras extras;
    ForEachLine(answer, [&](std::string_view line) {
        if (ParseTencentQuoteLine(line, quote, extras)) onQuote(quote, extras);
    });
}
