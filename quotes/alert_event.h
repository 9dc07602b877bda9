#pragma once
// Which limit of a watched stock a quote reached, and the alert it makes.
#include <string>

enum class AlertKind {
    kNone,
    kLower,  // price at or below the lower limit
    kUpper,  // price at or above the upper limit
    kRise,   // the day's change at or above the rise limit (percent)
    kFall,   // the day's change at or below minus the fall limit (percent)
    // The kinds of data/alert_rules.ini (see alert_setting.h).
    kVolumeRatio,    // 量比 at or above the threshold
    kSpeedUp,        // 涨速: the change over the last minutes at or above +x %
    kSpeedDown,      // 跌速: the change over the last minutes at or below -x %
    kNetAbove,       // 主力净额 at or above an amount (yuan)
    kNetBelow,       // 主力净额 at or below an amount (yuan)
    kNearLimitUp,    // within x % below the day's limit-up price
    kNearLimitDown,  // within x % above the day's limit-down price
    kSealedUp,       // at the limit-up price with no one selling
    kOpenedUp,       // below the limit-up price after it was sealed there
    kSealedDown,     // at the limit-down price with no one buying
    kOpenedDown,     // above the limit-down price after it was sealed there
};

struct AlertEvent {
    std::string entry;  // the watchlist entry, GBK
    std::string code;
    std::string name;  // GBK
    double price = 0;
    double changePercent = 0;
    AlertKind kind = AlertKind::kNone;
    double limit = 0;  // the price, the percent, the ratio or the amount that was reached
    // A rule of data/alert_rules.ini: its id (0: the row's own limits), what
    // it measured (the ratio, the speed, the net, the distance to the limit
    // price, or the limit price itself) and a speed's minutes.
    int rule = 0;
    double value = 0;
    int minutes = 0;
};

// Which limit, for the notification, the log and the list window (GBK):
// "下限 9.50", "上限 11.00", "涨幅 5.00%", "跌幅 3.00%", "量比 3.00",
// "5分钟涨速 2.00%", "主力净额≥ 5000.00万", "接近涨停 1.00%", "涨停封板" ...
std::string AlertLimitText(const AlertEvent& event);

// The popup's line for a rule's firing: what was measured against the
// threshold (GBK).
std::string AlertDetailText(const AlertEvent& event);
