/*
 * Builds one page of the fund-flow list and puts it into the script the client sent. Answer first
 * brings the cached rows up to the moment asked for, then sorts row numbers rather than the rows,
 * cuts out the page and fills the template's marks. The lock is held from start to end, because
 * another request could otherwise rebuild the rows while they are being sorted or copied.
 * RawQueryValue stands apart and gets the template out of the request target.
 */
#include "tools/market/fund_flow_list.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "base/field_list.h"
#include "base/text_utils.h"
#include "tools/market/money_flow.h"

namespace {

// The record fields that are parsed as numbers and can be sorted by; field n is kept in numbers[n
// - 2].
constexpr int kFirstNumber = 2, kLastNumber = 13;

void ReplaceFirst(std::string& text, std::string_view mark, const std::string& value) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), value);
}

}  // namespace

std::string FundFlowList::Answer(const MarketMoment& moment, const FundFlowRequest& request) {
    std::lock_guard lock(lock_);
    // Day and minute label together are the cache's key. They are stored after the rows are
    // complete, and a change in either one rebuilds the list.
    if (moment.ordinal != ordinal_ || moment.lastLabel != label_) {
        rows_.clear();
        FieldList fields;
        for (const StockInfo& stock : model_.Universe().Stocks()) {
            if (stock.index) continue;
            const MarketQuote quote = model_.Quote(stock, moment);
            Row row{FundFlowRecord(quote, FlowOf(quote, moment.ordinal)), {}};
            fields.Split(row.record, ',');
            for (int field = kFirstNumber; field <= kLastNumber; ++field)
                row.numbers.push_back(ParseDouble(fields[field]));
            rows_.push_back(std::move(row));
        }
        ordinal_ = moment.ordinal;
        label_ = moment.lastLabel;
    }

    // A sort field outside 2 to 13 falls back to 4, which keeps the column below inside the
    // numbers of a row.
    const int field = request.sortField >= kFirstNumber && request.sortField <= kLastNumber
                          ? request.sortField
                          : 4;
    const auto column = static_cast<std::size_t>(field - kFirstNumber);
    std::vector<std::size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so stocks with equal figures keep the universe's order in both
    // directions and do not move between pages.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const double x = rows_[a].numbers[column], y = rows_[b].numbers[column];
        return request.descending ? x > y : x < y;
    });

    // At least 1, as the size divides below.
    const auto size = static_cast<std::size_t>(std::max(1, request.pageSize));
    // Rounded up: 101 rows at 50 a page give (101 + 49) / 50 = 3 pages. An empty list still counts
    // as one page.
    const std::size_t pages = std::max<std::size_t>(1, (rows_.size() + size - 1) / size);
    std::string data;
    // A page below 1 or past the last leaves data empty, and the script is still sent.
    if (request.page >= 1) {
        const std::size_t first = static_cast<std::size_t>(request.page - 1) * size;
        for (std::size_t i = first; i < order.size() && i < first + size; ++i)
            data += (i == first ? "\"" : ",\"") + rows_[order[i]].record + '"';
    }
    std::string script = request.script.empty()
                             ? std::string("var eymKlJPK={pages:(pc),date:\"(ud)\",data:[(x)]}")
                             : request.script;
    // The records go in last, so text inside them is not searched for the other marks.
    ReplaceFirst(script, "(pc)", std::to_string(pages));
    ReplaceFirst(script, "(ud)", moment.date + ' ' + moment.timeText);
    ReplaceFirst(script, "(x)", data);
    return script;
}

std::string RawQueryValue(const std::string& target, const std::string& name) {
    const std::size_t query = target.find('?');
    if (query == std::string::npos) return {};
    const std::string_view rest = std::string_view(target).substr(query + 1);
    for (std::size_t start = 0; start <= rest.size();) {
        // Without a further "&" find gives npos, and the minimum turns that into the end of the
        // query.
        const std::size_t end = std::min(rest.find('&', start), rest.size());
        const std::string_view pair = rest.substr(start, end - start);
        // Moved on before the name is tested, so that continue goes to the next pair.
        start = end + 1;
        if (!pair.starts_with(name + "=")) continue;
        std::string value;
        for (std::size_t i = name.size() + 1; i < pair.size(); ++i) {
            // Both digits must lie inside the pair; a "%" without two hex digits after it is
            // copied as it stands. "%7B" becomes "{", and the 2 added below skips its digits.
            if (pair[i] == '%' && i + 2 < pair.size() &&
                std::isxdigit(static_cast<unsigned char>(pair[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(pair[i + 2]))) {
                value +=
                    static_cast<char>(std::stoi(std::string(pair.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                value += pair[i] == '+' ? ' ' : pair[i];
            }
        }
        return value;
    }
    return {};
}
