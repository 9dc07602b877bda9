#pragma once
// Which limit of a watched stock a quote reached, and the alert it makes.
#include <string>

enum class AlertKind {
    kNone,
    kLower,  // price at or below the lower limit
    kUpper,  // price at or above the upper limit
    kRise,   // the day's change at or above the rise limit (percent)
    kFall,   // the day's change at or below minus the fall limit (percent)
};

struct AlertEvent {
    std::string entry;  // the watchlist entry, GBK
    std::string code;
    std::string name;  // GBK
    double price = 0;
    double changePercent = 0;
    AlertKind kind = AlertKind::kNone;
    double limit = 0;  // the price, or the percent, that was reached
};

// "下限 9.50", "上限 11.00", "涨幅 5.00%", "跌幅 3.00%" (GBK): which limit, for
// the notification, the log and the list window.
std::string AlertLimitText(AlertKind kind, double limit);
