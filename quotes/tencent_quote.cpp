#include "quotes/tencent_quote.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/text_lines.h"
#include "base/text_utils.h"
#include "quotes/quote_fields.h"
#include "quotes/stock_code.h"

namespace {

constexpr double kSharesPerLot = 100;
constexpr double kYuanPerUnit = 10000;  // the amount field counts 10,000 yuan

// "v_" + code + "=" before the first double quote, the payload up to the
// second; false for any other form.
bool SplitTencentLine(std::string_view line, std::string_view& code, std::string_view& payload) {
    constexpr std::size_t kPrefix = 2, kCode = 8;
    const std::size_t first = line.find('"');
    if (first == std::string_view::npos || first < kPrefix + kCode + 1 || line[first - 1] != '=')
        return false;
    if (line.substr(first - 1 - kCode - kPrefix, kPrefix) != "v_") return false;
    const std::size_t second = line.find('"', first + 1);
    if (second == std::string_view::npos) return false;
    code = line.substr(first - 1 - kCode, kCode);
    payload = line.substr(first + 1, second - first - 1);
    return true;
}

// "YYYYMMDDhhmmss" as the first service's "YYYY-MM-DD" and "hh:mm:ss".
bool SplitStamp(std::string_view stamp, std::string& date, std::string& time) {
    if (stamp.size() != 14 ||
        !std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    date.assign(stamp.substr(0, 4)).append(1, '-').append(stamp.substr(4, 2)).append(1, '-');
    date.append(stamp.substr(6, 2));
    time.assign(stamp.substr(8, 2)).append(1, ':').append(stamp.substr(10, 2)).append(1, ':');
    time.append(stamp.substr(12, 2));
    return true;
}

// The yuan of "price/volume/amount" (field 35), exact where the amount field
// is rounded to 10,000 yuan; 0 when the field has another form.
double AmountOfTrade(std::string_view trade) {
    const std::size_t first = trade.find('/');
    const std::size_t last = trade.rfind('/');
    if (first == std::string_view::npos || first == last) return 0;
    return ParseDouble(trade.substr(last + 1));
}

// The volume unit of a line: lots, as the service documents, unless the
// amount per unit is about the price, which only shares give (the minute
// service counts STAR shares so). An index's amount is no price times its
// volume: lots.
double SharesPerUnit(const StockQuote& quote, double units, bool index) {
    if (index || units <= 0 || quote.price <= 0) return kSharesPerLot;
    return quote.amount / units > quote.price * 10 ? kSharesPerLot : 1;
}

int LevelVolume(double units, double sharesPerUnit) {
    return static_cast<int>(
        std::clamp(std::round(units * sharesPerUnit), double{INT_MIN}, double{INT_MAX}));
}

// Fields after the code, in the order they come. False when the line is not
// whole; then what was stored is cleared by the caller.
bool StoreTencentFields(QuoteFields& f, StockQuote& quote, QuoteExtras& extras) {
    quote.price = f.Number();      // 3
    quote.prevClose = f.Number();  // 4
    quote.open = f.Number();       // 5
    const double volumeUnits = f.Number();
    f.Skip(2);  // 7 outer, 8 inner
    double bookUnits[10];
    for (std::size_t level = 0; level < 10; ++level) {  // 9-18 bids, 19-28 asks
        quote.levels[level].price = f.Number();
        bookUnits[level] = f.Number();
    }
    f.Skip();                                                                // 29 last trades
    if (!SplitStamp(f.Text(), extras.date, quote.time)) quote.time.clear();  // 30
    f.Skip(2);                                                               // 31 change, 32 %
    quote.high = f.Number();                                                 // 33
    quote.low = f.Number();                                                  // 34
    const double tradeAmount = AmountOfTrade(f.Text());                      // 35
    f.Skip();                                                                // 36 volume again
    if (!f.HasMore()) return false;
    const double amountUnits = f.Number();  // 37
    quote.amount =
        tradeAmount > 0 ? tradeAmount : std::round(amountUnits * kYuanPerUnit * 100) / 100;
    extras.turnover = f.Number();  // 38
    f.Skip(8);                     // 39 P/E ... 46 P/B
    extras.limitUp = f.Number();   // 47
    extras.limitDown = f.Number();
    extras.volumeRatio = f.Number();

    // No trade yet today: no price, as the first service gives none.
    if (!(quote.high > 0)) quote.price = 0;
    const double sharesPerUnit = SharesPerUnit(quote, volumeUnits, IsIndexCode(quote.code));
    quote.volume = volumeUnits * sharesPerUnit;
    for (std::size_t level = 0; level < 10; ++level)
        quote.levels[level].volume = LevelVolume(bookUnits[level], sharesPerUnit);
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

bool ParseTencentQuoteLine(std::string_view line, StockQuote& quote, QuoteExtras& extras) {
    quote.Reset();
    extras = QuoteExtras{};
    std::string_view code, payload;
    if (!SplitTencentLine(line, code, payload)) return false;
    quote.code.assign(code);
    if (!IsWellFormedStockCode(quote.code)) return false;
    ++quote.updateCount;
    QuoteFields f(payload, '~');
    f.Skip();  // 0 market
    quote.name.assign(f.GbkText());
    const bool whole =
        f.Text() == code.substr(2) && StoreTencentFields(f, quote, extras);  // 2 six digits
    if (!whole) {
        const std::string name = std::move(quote.name);
        quote.Reset();
        quote.name = name;
        quote.time.clear();
        extras = QuoteExtras{};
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
