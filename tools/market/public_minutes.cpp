/*
 * Turns the minute quotes of one stock in a market view into the JSON of two public minute
 * services. The overloads that take a price model and a moment wrap them in a ModelView and hand
 * over to those that read a view. There the stock is looked up, its minutes become text rows in
 * label order, and its current quote gives the figures beside them. The quotes carry the day's
 * totals so far: Tencent's rows pass these on, East Money's take the difference from the row
 * before.
 */
#include "tools/market/public_minutes.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/gbk_text.h"
#include "base/number_format.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Compact(std::string date) {
    std::erase(date, '-');
    return date;
}

// A price as a JSON number that prints as its two decimals.
double Cents(double value) {
    // Rounding to the nearest cent lets the JSON library print the short form: 11.469999 gives
    // 11.47, while 11.50 prints as 11.5.
    return std::round(value * 100) / 100;
}

// Tencent counts STAR shares one by one, the other boards in lots.
double TencentVolume(const StockInfo& stock, double shares) {
    return stock.code.starts_with("sh688") ? shares : std::round(shares / 100);
}

}  // namespace

std::string TencentMinuteAnswer(const PriceModel& model, std::string_view code,
                                const MarketMoment& moment) {
    return TencentMinuteAnswer(ModelView(model, moment), code);
}

std::string TencentMinuteAnswer(const MarketView& view, std::string_view code) {
    const StockInfo* stock = view.Find(code);
    if (stock == nullptr) return Json{{"code", -1}, {"msg", "param error"}}.dump();
    Json rows = Json::array();
    for (const MarketQuote& quote : view.Minutes(*stock)) {
        // The row count serves as the minute label, so each quote must add exactly one row or
        // later times would shift.
        const std::string label = LabelText(static_cast<int>(rows.size()));
        rows.push_back(label.substr(0, 2) + label.substr(3, 2) + ' ' + FormatFixed(quote.price, 2) +
                       ' ' + FormatFixed(TencentVolume(*stock, quote.volume), 0) + ' ' +
                       FormatFixed(quote.amount, 2));
    }
    const MarketQuote now = view.Quote(*stock);
    const Json quote = Json::array(
        {stock->code.starts_with("sh") ? "1" : "51", GbkToUtf8(stock->name), stock->code.substr(2),
         FormatFixed(now.price, 2), FormatFixed(now.prevClose, 2), FormatFixed(now.open, 2),
         FormatFixed(std::round(now.volume / 100), 0)});
    Json entry;
    // A braced list of pairs that start with a string becomes a JSON object, and ordered_json
    // keeps the keys in the order written.
    entry["data"] = {{"data", rows}, {"date", Compact(view.Date())}};
    entry["qt"] = {{stock->code, quote}};
    return Json{{"code", 0}, {"msg", ""}, {"data", {{stock->code, entry}}}}.dump();
}

std::string EastMoneyTrendsAnswer(const PriceModel& model, std::string_view secid,
                                  const MarketMoment& moment) {
    return EastMoneyTrendsAnswer(ModelView(model, moment), secid);
}

std::string EastMoneyTrendsAnswer(const MarketView& view, std::string_view secid) {
    Json answer = {{"rc", 0}, {"rt", 10}, {"lt", 1}, {"full", 1}, {"data", nullptr}};
    const StockInfo* stock = view.FindBySecid(secid);
    if (stock == nullptr) return answer.dump();
    const MarketQuote now = view.Quote(*stock);
    const std::string date = view.Date();
    Json rows = Json::array();
    // Totals and close of the last row written; the first row opens at the day's open, each later
    // one at the close before it.
    double volume = 0, amount = 0, price = now.open, weighted = 0;
    int label = 0;
    for (const MarketQuote& quote : view.Minutes(*stock)) {
        // Counts the skipped label too, so the times after the break stay right.
        const int at = label++;
        // Skipping before the totals move on is what hands the figures over: with 50000 shares at
        // 11:30, 50400 at 13:00 and 51000 at 13:01, the 13:01 row shows 1000 shares, 10 lots, and
        // opens at the 11:30 price.
        if (at == kMorningMinutes) continue;  // 13:01 covers the minute from 13:00
        const double minuteVolume = quote.volume - volume;
        const double minuteAmount = quote.amount - amount;
        weighted += quote.price * minuteVolume;
        // An index's amount is not a price times its volume: its average
        // weighs the index level by volume instead.
        const double average =
            stock->index ? weighted / std::max(1.0, quote.volume) : quote.amount / quote.volume;
        rows.push_back(date + ' ' + LabelText(at) + ',' + FormatFixed(price, 2) + ',' +
                       FormatFixed(quote.price, 2) + ',' +
                       FormatFixed(std::max(price, quote.price), 2) + ',' +
                       FormatFixed(std::min(price, quote.price), 2) + ',' +
                       FormatFixed(std::round(minuteVolume / 100), 0) + ',' +
                       FormatFixed(minuteAmount, 2) + ',' + FormatFixed(average, 3));
        volume = quote.volume;
        amount = quote.amount;
        price = quote.price;
    }
    const bool shanghai = stock->code.starts_with("sh");
    // trendsTotal is the row count of a full day, even while trends holds only the minutes so far.
    answer["data"] = {{"code", stock->code.substr(2)},
                      {"market", shanghai ? 1 : 0},
                      {"name", GbkToUtf8(stock->name)},
                      {"decimal", 2},
                      {"preClose", Cents(now.prevClose)},
                      {"trendsTotal", kMinuteCount - 1},
                      {"trends", rows}};
    return answer.dump();
}
