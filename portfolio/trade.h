#pragma once
// One bought or sold lot of a stock, as the user records it, and the rules a
// stock's trades keep together: dated in China time, taken by date and time,
// never selling more shares than are held at that moment.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TradeSide { Buy, Sell };

struct Trade {
    std::string code;  // StockCode, lower case
    std::string date;  // "YYYY-MM-DD", China time
    std::string time;  // "HH:MM:SS"
    TradeSide side = TradeSide::Buy;
    double price = 0;           // yuan a share
    std::int64_t quantity = 0;  // whole shares, odd lots included
    double fee = 0;             // yuan: commission, stamp duty and transfer fee
    bool operator==(const Trade&) const = default;
};

// a happened before b: by date, then time.
bool TradedBefore(const Trade& a, const Trade& b);

// A real calendar date "YYYY-MM-DD" (years 1990 to 2999), a time "HH:MM:SS".
bool IsTradeDate(std::string_view text);
bool IsTradeTime(std::string_view text);

// Plain decimals as typed or exported, ASCII blanks around them allowed: a
// non-negative number ("12", "10.5", ".5"), and a whole number of shares
// above 0. Nothing else (signs, exponents, other characters) is read.
std::optional<double> ReadDecimal(std::string_view text);
std::optional<std::int64_t> ReadWholeShares(std::string_view text);

// The first sell, in time order, of more shares than were held just before
// it, with the shares held then. trades: one stock's, in any order.
struct Oversell {
    Trade sell;
    std::int64_t held = 0;
};
std::optional<Oversell> FindOversell(const std::vector<Trade>& trades);
