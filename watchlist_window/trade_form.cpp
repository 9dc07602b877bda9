/*
 * Checks the typed fields in a fixed order, stops at the first fault, and fills the caller's trade
 * only when all of them pass.
 */
#include "watchlist_window/trade_form.h"

#include "base/gbk_text.h"

TradeFormFault ReadTradeForm(const std::string& code, const TradeFormFields& fields,
                             const std::string& nowDate, const std::string& nowTime, Trade& trade) {
    const std::string date = TrimAscii(fields.date), time = TrimAscii(fields.time);
    if (!IsTradeDate(date)) return TradeFormFault::BadDate;
    if (!IsTradeTime(time)) return TradeFormFault::BadTime;
    // Comparing text works because both forms have fixed widths and start with the largest unit:
    // "2024-03-09" sorts before "2024-03-15". The present second itself is allowed.
    if (date > nowDate || (date == nowDate && time > nowTime)) return TradeFormFault::Future;
    const std::optional<double> price = ReadDecimal(fields.price);
    // The negation refuses NaN too.
    if (!price || !(*price > 0)) return TradeFormFault::BadPrice;
    const std::optional<std::int64_t> quantity = ReadWholeShares(fields.quantity);
    if (!quantity) return TradeFormFault::BadQuantity;
    const std::optional<double> fee =
        TrimAscii(fields.fee).empty() ? std::optional<double>(0) : ReadDecimal(fields.fee);
    if (!fee) return TradeFormFault::BadFee;
    trade = {code, date, time, fields.side, *price, *quantity, *fee};
    return TradeFormFault::None;
}
