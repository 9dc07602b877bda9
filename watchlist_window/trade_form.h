#pragma once
// The rules behind "记一笔交易", on the texts as typed (ASCII figures).
#include <string>

#include "portfolio/trade.h"

struct TradeFormFields {
    TradeSide side = TradeSide::Buy;
    std::string date;      // "YYYY-MM-DD"
    std::string time;      // "HH:MM:SS"
    std::string price;     // above 0
    std::string quantity;  // whole shares above 0
    std::string fee;       // 0 or more; empty is 0
};

enum class TradeFormFault { None, BadDate, BadTime, Future, BadPrice, BadQuantity, BadFee };

// The trade of code that the fields describe, or the first field at fault.
// A trade may not lie after now (China time, "YYYY-MM-DD" and "HH:MM:SS").
TradeFormFault ReadTradeForm(const std::string& code, const TradeFormFields& fields,
                             const std::string& nowDate, const std::string& nowTime, Trade& trade);
