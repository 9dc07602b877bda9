/*
 * Answers money-flow queries in the shapes of two public services, both from the same flow of a
 * stock's current quote. The model overloads wrap model and moment in a view and pass on to the
 * view overloads. East Money's answer gives the class figures as they are, adds a main-force group
 * and filters by the fields asked for. Sina's first moves part of each class up a size, then
 * splits the active share of the turnover into in and out. The class arrays run from super-large
 * at 0 to small at 3 throughout.
 */
#include "tools/market/public_money_flow.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/gbk_text.h"
#include "base/number_format.h"

namespace {

using Json = nlohmann::ordered_json;

// Share of each class (large, medium, small) that Sina counts one class larger.
constexpr std::array<double, 4> kCountedLarger{0, 0.35, 0.3, 0.25};
// Share of the turnover whose active side is known.
constexpr double kActiveShare = 0.85;

// The class figures moved to Sina's limits.
std::array<double, 4> Reclassed(const std::array<double, 4>& figures) {
    // What leaves one class enters the next larger, so the sum is kept: {100, 100, 100, 100}
    // becomes {135, 95, 95, 75}. The share of class 0 is 0 because nothing lies above it.
    std::array<double, 4> moved{};
    for (std::size_t size = 0; size < 4; ++size) {
        const double up = figures[size] * kCountedLarger[size];
        moved[size] += figures[size] - up;
        if (size > 0) moved[size - 1] += up;
    }
    return moved;
}

// The change as a fraction, not in percent: 11 after a close of 10 gives 0.1. Without a price or
// previous close it is 0, which also avoids a division by zero.
double ChangeOf(const MarketQuote& quote) {
    return quote.price > 0 && quote.prevClose > 0 ? quote.price / quote.prevClose - 1 : 0;
}

}  // namespace

std::string EastMoneyFlowAnswer(const PriceModel& model, std::string_view secid,
                                std::string_view fields, const MarketMoment& moment) {
    return EastMoneyFlowAnswer(ModelView(model, moment), secid, fields);
}

std::string EastMoneyFlowAnswer(const MarketView& view, std::string_view secid,
                                std::string_view fields) {
    Json answer = {{"rc", 0}, {"rt", 4}, {"lt", 1}, {"full", 1}, {"data", nullptr}};
    const StockInfo* stock = view.FindBySecid(secid);
    if (stock == nullptr) return answer.dump();
    const MarketQuote quote = view.Quote(*stock);
    const MarketMoneyFlow flow = FlowOf(quote, view.Ordinal());
    Json all = {{"f57", stock->code.substr(2)}, {"f58", GbkToUtf8(stock->name)}};
    // Main force is super-large plus large, so group 0 overlaps groups 1 and 2 and the five groups
    // must not be added up.
    const double in[] = {flow.inflow[0] + flow.inflow[1], flow.inflow[0], flow.inflow[1],
                         flow.inflow[2], flow.inflow[3]};
    const double out[] = {flow.outflow[0] + flow.outflow[1], flow.outflow[0], flow.outflow[1],
                          flow.outflow[2], flow.outflow[3]};
    // Three field numbers per group: group 2, large orders, fills f141, f142 and f143.
    for (std::size_t group = 0; group < 5; ++group) {
        all["f" + std::to_string(135 + 3 * group)] = in[group];
        all["f" + std::to_string(136 + 3 * group)] = out[group];
        all["f" + std::to_string(137 + 3 * group)] = in[group] - out[group];
    }
    Json data = Json::object();
    // Takes one name per round; unknown and empty names are passed over, so "f57,,f999,f135" gives
    // f57 and f135 in that order.
    for (std::string_view rest = fields; !rest.empty();) {
        const std::size_t comma = rest.find(',');
        const std::string name(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        // The check comes first because reading a missing key with [] would insert a null into
        // all.
        if (all.contains(name)) data[name] = all[name];
    }
    // A list without a known name gives an empty object, not null, which is kept for an unknown
    // secid.
    answer["data"] = fields.empty() ? all : data;
    return answer.dump();
}

// Adds up the rounded class figures, so the total agrees with the in and out values sent beside
// it.
double SinaMoneyFlow::NetAmount() const {
    double net = 0;
    for (std::size_t size = 0; size < 4; ++size) net += inflow[size] - outflow[size];
    return net;
}

SinaMoneyFlow SinaFlowOf(const MarketQuote& quote, const MarketMoneyFlow& flow) {
    SinaMoneyFlow sina;
    std::array<double, 4> gross{};
    for (std::size_t size = 0; size < 4; ++size)
        gross[size] = flow.inflow[size] + flow.outflow[size];
    // Turnover and net move by the same shares, so they still describe the same classes.
    const std::array<double, 4> turnover = Reclassed(gross), net = Reclassed(flow.net);
    // Active buyers outweigh active sellers the way the price went.
    const double tilt =
        quote.stock->index ? 0 : std::clamp(ChangeOf(quote) / quote.stock->limit * 0.1, -0.1, 0.1);
    // In and out add up to the active part and differ by activeNet. With turnover 1000, net 100
    // and tilt 0.05, active is 850 and activeNet 85 + 42.5 = 127.5, which gives 489 in and 361
    // out; the other 150 counts only in the turnover.
    for (std::size_t size = 0; size < 4; ++size) {
        sina.turnover[size] = std::round(turnover[size]);
        const double active = kActiveShare * turnover[size];
        const double activeNet = kActiveShare * net[size] + tilt * active;
        sina.inflow[size] = std::round((active + activeNet) / 2);
        sina.outflow[size] = std::round((active - activeNet) / 2);
    }
    return sina;
}

std::string SinaFlowAnswer(const PriceModel& model, std::string_view code,
                           const MarketMoment& moment) {
    return SinaFlowAnswer(ModelView(model, moment), code);
}

std::string SinaFlowAnswer(const MarketView& view, std::string_view code) {
    const StockInfo* stock = view.Find(code);
    if (stock == nullptr) return "null";
    const MarketQuote quote = view.Quote(*stock);
    const SinaMoneyFlow sina = SinaFlowOf(quote, FlowOf(quote, view.Ordinal()));
    // Figures go out as strings; this turnover is the day's whole amount, while r0 to r3 below are
    // those of the classes.
    Json answer = {{"name", GbkToUtf8(stock->name)},
                   {"trade", FormatFixed(quote.price, 4)},
                   {"changeratio", FormatFixed(ChangeOf(quote), 6)},
                   {"volume", FormatFixed(quote.volume, 0)},
                   {"turnover", FormatFixed(quote.amount, 2)}};
    for (std::size_t size = 0; size < 4; ++size) {
        const std::string r = "r" + std::to_string(size);
        answer[r + "_in"] = FormatFixed(sina.inflow[size], 2);
        answer[r + "_out"] = FormatFixed(sina.outflow[size], 2);
        answer[r] = FormatFixed(sina.turnover[size], 2);
    }
    answer["netamount"] = FormatFixed(sina.NetAmount(), 2);
    return answer.dump();
}
