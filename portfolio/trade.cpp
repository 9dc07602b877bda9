/*
 * Checks and reads the parts of a trade from text, and holds the time order and the oversell rule
 * for a stock's trades. The readers take the whole text or nothing: a stray character or a value
 * out of range gives false or no value. FindOversell replays the trades in the order of
 * TradedBefore with a running count of shares.
 */
#include "portfolio/trade.h"

#include <algorithm>
#include <charconv>

namespace {

// The caller makes sure that text reaches from + count; only the characters are checked here.
bool Digits(std::string_view text, std::size_t from, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The month indexes the table, so it must be 1 to 12; IsTradeDate tests that first. February has
// 29 days in 2000 and 28 in 2100.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool TradedBefore(const Trade& a, const Trade& b) {
    // Both texts have a fixed width with leading zeros, so text order is time order.
    if (const int byDate = a.date.compare(b.date); byDate != 0) return byDate < 0;
    return a.time < b.time;
}

bool IsTradeDate(std::string_view text) {
    int year, month, day;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day))
        return false;
    return year >= 1990 && year <= 2999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

bool IsTradeTime(std::string_view text) {
    int hour, minute, second;
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    if (!Digits(text, 0, 2, hour) || !Digits(text, 3, 2, minute) || !Digits(text, 6, 2, second))
        return false;
    return hour < 24 && minute < 60 && second < 60;
}

std::optional<double> ReadDecimal(std::string_view text) {
    text = Trimmed(text);
    int points = 0, digits = 0;
    // Checked by hand first, since from_chars would also take a minus sign, "inf" or "nan".
    for (const char c : text) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    double value = 0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ReadWholeShares(std::string_view text) {
    text = Trimmed(text);
    std::int64_t value = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for 64 bits comes back as an error here, not as a wrapped value.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<Oversell> FindOversell(const std::vector<Trade>& trades) {
    std::vector<const Trade*> ordered;
    ordered.reserve(trades.size());
    // Sorting pointers leaves the caller's order alone and copies no trade.
    for (const Trade& trade : trades) ordered.push_back(&trade);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Trade* a, const Trade* b) { return TradedBefore(*a, *b); });
    std::int64_t held = 0;
    for (const Trade* trade : ordered) {
        if (trade->side == TradeSide::Buy) {
            held += trade->quantity;
        } else {
            // After a buy of 100 and a sell of 60, a sell of 50 is returned with 40 held; a sell
            // of exactly 40 would pass.
            if (trade->quantity > held) return Oversell{*trade, held};
            held -= trade->quantity;
        }
    }
    return std::nullopt;
}
