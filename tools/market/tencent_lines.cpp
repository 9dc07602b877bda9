/*
 * Writes quotes as lines of fields whose meaning lies in their position alone. TencentQuoteAnswer
 * looks up each code of the list in the view, takes its quote and has AppendTencentLine add the
 * line to the answer. The order of the calls there is the format: a field added, dropped or moved
 * shifts every field after it, so a missing value is written as an empty field.
 */
#include "tools/market/tencent_lines.h"

#include <cmath>

#include "base/number_format.h"
#include "tools/market/quote_lines.h"

namespace {

constexpr double kSharesPerLot = 100;

// Appends straight to the caller's string, with "~" before each field but the first. Use one
// object per line, since first_ is not reset.
class TencentFields {
public:
    explicit TencentFields(std::string& text) : text_(text) {}
    TencentFields& Text(std::string_view value) {
        Next();
        text_ += value;
        return *this;
    }
    TencentFields& Number(double value, int decimals) {
        Next();
        AppendFixed(text_, value, decimals);
        return *this;
    }
    // A figure an index does not have: an empty field.
    TencentFields& StockNumber(bool index, double value, int decimals) {
        // The empty field still takes its separator, so an index line keeps the same positions as
        // a stock line.
        return index ? Text("") : Number(value, decimals);
    }
    TencentFields& Lots(double shares) { return Number(shares / kSharesPerLot, 0); }

private:
    void Next() {
        if (!first_) text_ += '~';
        first_ = false;
    }
    std::string& text_;
    bool first_ = true;
};

// "2026-12-16" and "10:15:37" as 20261216101537.
std::string Stamp(const std::string& date, const std::string& time) {
    std::string stamp;
    for (const char c : date + time)
        if (c >= '0' && c <= '9') stamp += c;
    return stamp;
}

}  // namespace

// quote.stock must be set, as it is dereferenced at once.
void AppendTencentLine(const MarketView& view, const MarketQuote& quote, std::string& text) {
    const StockInfo& stock = *quote.stock;
    const bool index = stock.index;
    // Split below into outer and inner volume: 1235 lots give 617 and 618, the second by
    // subtraction so that the two add up.
    const double lots = quote.volume / kSharesPerLot;
    // Without a price the change is 0; otherwise the line would show a fall of 100 %.
    const double change = quote.price > 0 ? quote.price - quote.prevClose : 0;
    text += "v_";
    text += stock.code;
    text += "=\"";
    TencentFields f(text);
    f.Text(stock.code[1] == 'h' ? "1" : "51").Text(stock.name).Text(stock.code.substr(2));
    f.Number(quote.price, 2).Number(quote.prevClose, 2).Number(quote.open, 2).Lots(quote.volume);
    // The simulator keeps no side of a trade: outer and inner take half each.
    f.Number(std::floor(lots / 2), 0).Number(lots - std::floor(lots / 2), 0);
    // Bids come first, then asks, each level as price and lots. The number of levels decides where
    // the later fields fall: with five a side, the amount lands at field 37, counted from 0.
    for (const auto* side : {&quote.bids, &quote.asks})
        for (const BookLevel& level : *side)
            f.Number(level.price, 2).Lots(static_cast<double>(level.volume));
    f.Text("").Text(Stamp(quote.date, quote.time));
    f.Number(change, 2).Number(quote.prevClose > 0 ? change / quote.prevClose * 100 : 0, 2);
    f.Number(quote.high, 2).Number(quote.low, 2);
    // One field holding price/lots/amount. It is built apart because the field writer would put
    // "~" between the parts.
    std::string trade;
    AppendFixed(trade, quote.price, 2);
    trade += '/';
    AppendFixed(trade, lots, 0);
    trade += '/';
    AppendFixed(trade, quote.amount, 0);
    f.Text(trade).Lots(quote.volume).Number(quote.amount / 10000, 0);
    f.StockNumber(index, stock.floatShares > 0 ? quote.volume / stock.floatShares * 100 : 0, 2);
    f.StockNumber(index, stock.earnings > 0 ? quote.price / stock.earnings : 0, 2).Text("");
    f.Number(quote.high, 2).Number(quote.low, 2);
    // The day's range in percent of the previous close: high 10.50 and low 10.10 on a close of
    // 10.00 give 4.00.
    f.Number(quote.prevClose > 0 ? (quote.high - quote.low) / quote.prevClose * 100 : 0, 2);
    // Market values are in units of 100 million yuan, first by the float, then by all shares.
    f.StockNumber(index, quote.price * stock.floatShares / 1e8, 2);
    f.StockNumber(index, quote.price * stock.totalShares / 1e8, 2);
    f.StockNumber(index, stock.bookValue > 0 ? quote.price / stock.bookValue : 0, 2);
    f.StockNumber(index, quote.limitUp, 2).StockNumber(index, quote.limitDown, 2);
    f.Number(view.VolumeRatio(stock, quote.volume), 2);
    // The service sends some thirty more fields that no reader here uses.
    for (int i = 0; i < 30; ++i) f.Text("");
    text += "\";\n";
}

std::string TencentQuoteAnswer(const PriceModel& model, const MarketMoment& moment,
                               std::string_view codeList) {
    // The temporary view lives until the full expression ends, and the answer is returned by
    // value, so nothing refers to the view afterwards.
    return TencentQuoteAnswer(ModelView(model, moment), codeList);
}

std::string TencentQuoteAnswer(const MarketView& view, std::string_view codeList) {
    std::string answer;
    for (const std::string_view code : CodesOfList(codeList)) {
        const StockInfo* stock = view.Find(code);
        if (stock == nullptr)
            answer += "v_pv_none_match=\"1\";\n";
        else
            AppendTencentLine(view, view.Quote(*stock), answer);
    }
    return answer;
}
