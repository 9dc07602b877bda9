/*
 * Answers k-line queries in the JSON shapes of three public services, all drawn from HistoryBars.
 * An answer function looks up the stock, maps the service's period word, caps the count and writes
 * the bars in that service's field order, units and decimals. TencentQueryOf unpacks a
 * comma-separated parameter into the kind of query that TencentKlineAnswer reads. Unknown stocks
 * and periods get an answer in each service's own form.
 */
#include "tools/market/public_klines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "tools/market/price_history.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kTencentMostRows = 640;
constexpr int kSinaMostRows = 1023;
constexpr int kEastMoneyMostRows = 10000;
// Shares in free float behind the turnover figure.
constexpr double kFloatShares = 2e9;

int CountOf(int asked, int most) {
    // Too large a count is cut without an error; a negative one becomes 0, for which HistoryBars
    // returns no bars.
    return std::clamp(asked, 0, most);
}

std::string Compact(std::string_view date) {
    std::string text(date);
    std::erase(text, '-');
    return text;
}

double Percent(double part, double whole) {
    // A zero base gives 0 and not infinity or NaN.
    return whole != 0 ? part / whole * 100 : 0;
}

std::optional<HistoryPeriod> EastMoneyPeriod(std::string_view klt) {
    if (klt == "101") return HistoryPeriod::kDay;
    if (klt == "102") return HistoryPeriod::kWeek;
    if (klt == "103") return HistoryPeriod::kMonth;
    if (klt == "60") return HistoryPeriod::kHour;
    return std::nullopt;
}

HistoryAdjust EastMoneyAdjust(std::string_view fqt) {
    if (fqt == "1") return HistoryAdjust::kForward;
    if (fqt == "2") return HistoryAdjust::kBackward;
    // An unknown word means unadjusted prices, while an unknown period gets no data.
    return HistoryAdjust::kNone;
}

// Tencent and Sina count a STAR stock's or an index's shares, lots elsewhere.
double TencentVolume(const StockInfo& stock, double shares) {
    const bool inShares = stock.index || stock.code.starts_with("sh688");
    return inShares ? shares : std::round(shares / 100);
}

}  // namespace

std::string EastMoneyKlineAnswer(const PriceModel& model, const KlineQuery& query,
                                 const MarketMoment& moment) {
    // data stays null, with rc still 0, for an unknown stock or period.
    Json answer = {{"rc", 0},   {"rt", 17},     {"svr", 181669437}, {"lt", 1},
                   {"full", 0}, {"dlmkts", ""}, {"data", nullptr}};
    const StockInfo* stock = model.Universe().FindBySecid(query.code);
    const auto period = EastMoneyPeriod(query.period);
    if (stock == nullptr || !period) return answer.dump();
    const std::vector<HistoryBar> bars =
        HistoryBars(model, *stock, moment, *period, EastMoneyAdjust(query.adjust),
                    CountOf(query.count, kEastMoneyMostRows), query.from);
    Json rows = Json::array();
    for (const HistoryBar& bar : bars) {
        const double change = bar.close - bar.prevClose;
        // The close goes before high and low. With a previous close of 10.00, high 10.50, low 9.90
        // and close 10.20, the range is 6.00 %, the change 2.00 % and 0.20; turnover comes last.
        // fabs keeps the sign right when adjusted prices are below zero: from -2.00 to -1.50 is
        // +25 %.
        rows.push_back(
            bar.time + ',' + FormatFixed(bar.open, 2) + ',' + FormatFixed(bar.close, 2) + ',' +
            FormatFixed(bar.high, 2) + ',' + FormatFixed(bar.low, 2) + ',' +
            FormatFixed(std::round(bar.volume / 100), 0) + ',' + FormatFixed(bar.amount, 2) + ',' +
            FormatFixed(Percent(bar.high - bar.low, std::fabs(bar.prevClose)), 2) + ',' +
            FormatFixed(Percent(change, std::fabs(bar.prevClose)), 2) + ',' +
            FormatFixed(change, 2) + ',' + FormatFixed(Percent(bar.volume, kFloatShares), 2));
    }
    // The name must be converted because dump throws on text that is not UTF-8. substr(2) drops
    // the two-letter market prefix.
    answer["data"] = {{"code", stock->code.substr(2)},
                      {"market", stock->code.starts_with("sh") ? 1 : 0},
                      {"name", GbkToUtf8(stock->name)},
                      {"decimal", 2},
                      {"dktotal", rows.size()},
                      {"preKPrice", bars.empty() ? 0.0 : std::round(bars[0].prevClose * 100) / 100},
                      {"klines", rows}};
    return answer.dump();
}

KlineQuery TencentQueryOf(std::string_view param) {
    std::string_view fields[6];
    for (std::string_view& field : fields) {
        const std::size_t comma = param.find(',');
        // With no comma left, substr takes the rest and the remaining fields stay empty. For
        // code,day,from,,320,qfq the fifth field gives the count and the sixth the adjustment.
        field = param.substr(0, comma);
        param = comma == std::string_view::npos ? std::string_view() : param.substr(comma + 1);
    }
    KlineQuery query{std::string(fields[0]), std::string(fields[1]), std::string(fields[5]),
                     Compact(fields[2]), 0};
    // Text that is not a number leaves count at 0, which yields no rows.
    std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), query.count);
    return query;
}

std::string TencentKlineAnswer(const PriceModel& model, const KlineQuery& query,
                               const MarketMoment& moment) {
    const StockInfo* stock = model.Universe().Find(query.code);
    if (stock == nullptr) return Json{{"code", -1}, {"msg", "param error"}}.dump();
    Json entry = Json::object();
    std::optional<HistoryPeriod> period;
    if (query.period == "day") period = HistoryPeriod::kDay;
    if (query.period == "week") period = HistoryPeriod::kWeek;
    if (query.period == "month") period = HistoryPeriod::kMonth;
    // An unknown period still answers with code 0, but without a member for rows.
    if (period) {
        // An index is never adjusted, and the key below follows what was applied, not what was
        // asked: qfq with day gives qfqday for a stock and day for an index.
        const HistoryAdjust adjust = stock->index            ? HistoryAdjust::kNone
                                     : query.adjust == "qfq" ? HistoryAdjust::kForward
                                     : query.adjust == "hfq" ? HistoryAdjust::kBackward
                                                             : HistoryAdjust::kNone;
        const std::string key =
            (adjust == HistoryAdjust::kNone ? std::string() : query.adjust) + query.period;
        Json rows = Json::array();
        for (const HistoryBar& bar :
             HistoryBars(model, *stock, moment, *period, adjust,
                         CountOf(query.count, kTencentMostRows), query.from)) {
            rows.push_back({bar.time, FormatFixed(bar.open, 3), FormatFixed(bar.close, 3),
                            FormatFixed(bar.high, 3), FormatFixed(bar.low, 3),
                            FormatFixed(TencentVolume(*stock, bar.volume), 3)});
        }
        entry[key] = rows;
    }
    entry["qt"] = Json::object();
    entry["version"] = "12";
    // The inner list holds one name and value pair, which the library turns into an object, so the
    // entry sits under the stock's code.
    return Json{{"code", 0}, {"msg", ""}, {"data", {{stock->code, entry}}}}.dump();
}

std::string SinaKlineAnswer(const PriceModel& model, const KlineQuery& query,
                            const MarketMoment& moment) {
    const StockInfo* stock = model.Universe().Find(query.code);
    std::optional<HistoryPeriod> period;
    if (query.period == "240") period = HistoryPeriod::kDay;
    if (query.period == "1200") period = HistoryPeriod::kWeek;
    if (query.period == "60") period = HistoryPeriod::kHour;
    // A bare JSON null marks an unknown stock or period; a known stock without bars gives an empty
    // array.
    if (stock == nullptr || !period) return "null";
    Json rows = Json::array();
    for (const HistoryBar& bar : HistoryBars(model, *stock, moment, *period, HistoryAdjust::kNone,
                                             CountOf(query.count, kSinaMostRows))) {
        // An hour bar's time has 16 characters and gets seconds, 10:30 becoming 10:30:00; a date
        // has 10 and stays as it is. The volume goes out in shares.
        rows.push_back({{"day", bar.time.size() > 10 ? bar.time + ":00" : bar.time},
                        {"open", FormatFixed(bar.open, 3)},
                        {"high", FormatFixed(bar.high, 3)},
                        {"low", FormatFixed(bar.low, 3)},
                        {"close", FormatFixed(bar.close, 3)},
                        {"volume", FormatFixed(bar.volume, 0)}});
    }
    return rows.dump();
}
