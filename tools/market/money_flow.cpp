/*
 * Splits a quote's turnover into four order sizes with inflow, outflow and net, and writes the
 * result as a comma-separated record or an HTML page. FlowOf does the arithmetic; the two writers
 * only format the flow they are handed, so quote and flow must belong together.
 */
#include "tools/market/money_flow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "tools/market/market_random.h"

MarketMoneyFlow FlowOf(const MarketQuote& quote, int ordinal) {
    MarketMoneyFlow flow;
    const StockInfo& stock = *quote.stock;
    const double amount = quote.amount;
    if (stock.index || amount <= 0) return flow;

    // Keyed by stock and trading day, not by the time, so a stock's random draws stay put while
    // its turnover grows through the day.
    const std::uint64_t day = Hash({stock.key, 20, static_cast<std::uint64_t>(ordinal)});
    std::array<double, 4> gross{amount * (0.12 + 0.10 * Unit(Hash({day, 1}))),
                                amount * (0.20 + 0.10 * Unit(Hash({day, 2}))),
                                amount * (0.25 + 0.10 * Unit(Hash({day, 3}))), 0};
    // Small orders take the remainder, so the four sizes add up to the turnover.
    gross[MarketMoneyFlow::kSmall] = amount - gross[0] - gross[1] - gross[2];

    // Big orders lean the way the price went (or as a scene makes them);
    // bounded so that every size's net stays within what that size traded.
    const double change =
        quote.price > 0 && quote.prevClose > 0 ? quote.price / quote.prevClose - 1 : 0;
    // A lean other than 0 replaces the price-driven one. Otherwise, with a limit of 0.10, a 5%
    // rise contributes 0.05 / 0.10 * 0.25 = 0.125 before the noise.
    const double bias =
        quote.flowLean != 0
            ? quote.flowLean
            : std::clamp(change / stock.limit * 0.25 + 0.15 * Normal(Hash({day, 4})), -0.3, 0.3);
    const double superShare = std::clamp(bias + 0.08 * Normal(Hash({day, 5})), -0.35, 0.35);
    const double largeShare = std::clamp(bias + 0.08 * Normal(Hash({day, 6})), -0.35, 0.35);
    flow.net[MarketMoneyFlow::kSuperLarge] =
        std::round(superShare * gross[MarketMoneyFlow::kSuperLarge]);
    flow.net[MarketMoneyFlow::kLarge] = std::round(largeShare * gross[MarketMoneyFlow::kLarge]);
    // Read after both big nets are set. Medium and small then cancel it exactly: for a main net of
    // 1000 and a factor of 0.5 each gets -500.
    const double main = flow.MainNet();
    flow.net[MarketMoneyFlow::kMedium] = std::round(-main * (0.35 + 0.3 * Unit(Hash({day, 7}))));
    flow.net[MarketMoneyFlow::kSmall] = -main - flow.net[MarketMoneyFlow::kMedium];
    for (std::size_t size = 0; size < 4; ++size) {
        flow.inflow[size] = std::round((gross[size] + flow.net[size]) / 2);
        // Derived by subtraction, so inflow minus outflow is the net exactly, while their sum may
        // miss gross by rounding. Gross 1000 and net 201 give 601 in and 400 out.
        flow.outflow[size] = flow.inflow[size] - flow.net[size];
    }
    return flow;
}

std::string FundFlowRecord(const MarketQuote& quote, const MarketMoneyFlow& flow) {
    const StockInfo& stock = *quote.stock;
    const double change = quote.price > 0 ? (quote.price / quote.prevClose - 1) * 100 : 0;
    // The code goes out without its first two characters; the name is copied in the GBK it is held
    // in.
    std::string record = stock.code.substr(2) + ',' + stock.name + ',' +
                         FormatFixed(quote.price, 2) + ',' + FormatFixed(change, 2);
    const double nets[] = {flow.MainNet(), flow.net[0], flow.net[1], flow.net[2], flow.net[3]};
    // Each net becomes two fields, the amount and its percentage of the turnover: 1500000 of
    // 60000000 is written as 1500000,2.50. Without turnover the percentage is 0.00.
    for (const double net : nets) {
        record += ',' + FormatFixed(net, 0);
        record += ',' + FormatFixed(quote.amount > 0 ? net / quote.amount * 100 : 0.0, 2);
    }
    return record;
}

std::string MoneyFlowPage(const MarketQuote& quote, const MarketMoneyFlow& flow, bool utf8) {
    // The words mark the cells: inflows, then outflows, by order size.
    static constexpr const char* kInflowWords[] = {"超大单流入", "大单流入", "中单流入",
                                                   "小单流入"};
    static constexpr const char* kOutflowWords[] = {"超大单流出", "大单流出", "中单流出",
                                                    "小单流出"};
    static constexpr const char* kSizeNames[] = {"超大单", "大单", "中单", "小单"};
    const StockInfo& stock = *quote.stock;
    // The page is put together in UTF-8, so the GBK name is converted before it is joined on. The
    // charset named here must match the encoding chosen at the return.
    std::string page = std::string("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"") +
                       (utf8 ? "utf-8" : "gbk") + "\">\r\n<title>" + GbkToUtf8(stock.name) + "(" +
                       stock.code + ") 资金流向</title>\r\n</head>\r\n<body>\r\n" +
                       "<table class=\"flow\">\r\n<tr><th>单位: 万元</th><th>流入</th><th>流出</th>"
                       "<th>净额</th></tr>\r\n";
    for (std::size_t size = 0; size < 4; ++size) {
        // Dividing by 10000 gives the unit of the table's heading: 1234567 shows as 123.46.
        page += std::string("<tr><td>") + kSizeNames[size] + "</td><td title=\"" +
                kInflowWords[size] + "\">" + FormatFixed(flow.inflow[size] / 10000, 2) +
                "</td><td title=\"" + kOutflowWords[size] + "\">" +
                FormatFixed(flow.outflow[size] / 10000, 2) + "</td><td>" +
                FormatFixed(flow.net[size] / 10000, 2) + "</td></tr>\r\n";
    }
    page += "<tr><td>主力净额</td><td colspan=\"3\">" + FormatFixed(flow.MainNet() / 10000, 2) +
            "</td></tr>\r\n</table>\r\n<p>" + quote.date + " " + quote.time +
            "</p>\r\n</body>\r\n</html>\r\n";
    return utf8 ? page : Utf8ToGbk(page);
}
