/*
 * Words an alert event in GBK for the user. One function names the kind with its threshold; the
 * other sets the measured value beside that threshold and falls back on the first for kinds that
 * have no such value. Both read only the event, so whoever fills it must give limit and value the
 * meaning its kind expects.
 */
#include "quotes/alert_event.h"

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "base/text_utils.h"

namespace {

std::string Percent(double value) {
    return FormatFixed(value, 2) + "%";
}

// Only the plus has to be added, as a negative number brings its own minus: 2.5 gives "+2.50%",
// -2.5 gives "-2.50%" and 0 stays without a sign.
std::string Signed(double value) {
    return (value > 0 ? "+" : "") + Percent(value);
}

std::string Minutes(const AlertEvent& event) {
    return std::to_string(event.minutes) + Gbk("分钟");
}

}  // namespace

std::string AlertLimitText(const AlertEvent& event) {
    const double limit = event.limit;
    // There is no default here, so a compiler that warns about unhandled enum values points out a
    // new kind that still lacks its text.
    switch (event.kind) {
        case AlertKind::kLower:
            return Gbk("下限 ") + FormatFixed(limit, 2);
        case AlertKind::kUpper:
            return Gbk("上限 ") + FormatFixed(limit, 2);
        case AlertKind::kRise:
            return Gbk("涨幅 ") + Percent(limit);
        case AlertKind::kFall:
            return Gbk("跌幅 ") + Percent(limit);
        case AlertKind::kVolumeRatio:
            return Gbk("量比 ") + FormatFixed(limit, 2);
        case AlertKind::kSpeedUp:
            return Minutes(event) + Gbk("涨速 ") + Percent(limit);
        case AlertKind::kSpeedDown:
            return Minutes(event) + Gbk("跌速 ") + Percent(limit);
        case AlertKind::kNetAbove:
            return Gbk("主力净额≥ ") + FormatAmount(limit);
        case AlertKind::kNetBelow:
            return Gbk("主力净额≤ ") + FormatAmount(limit);
        case AlertKind::kNearLimitUp:
            return Gbk("接近涨停 ") + Percent(limit);
        case AlertKind::kNearLimitDown:
            return Gbk("接近跌停 ") + Percent(limit);
        case AlertKind::kSealedUp:
            return Gbk("涨停封板");
        case AlertKind::kOpenedUp:
            return Gbk("涨停开板");
        case AlertKind::kSealedDown:
            return Gbk("跌停封板");
        case AlertKind::kOpenedDown:
            return Gbk("跌停开板");
        case AlertKind::kNone:
            break;
    }
    // Reached for kNone, which yields an empty text.
    return {};
}

std::string AlertDetailText(const AlertEvent& event) {
    const std::string reached = Gbk(", 达到设定的 ");
    switch (event.kind) {
        case AlertKind::kVolumeRatio:
            return Gbk("量比 ") + FormatFixed(event.value, 2) + reached +
                   FormatFixed(event.limit, 2);
        case AlertKind::kSpeedUp:
            return Minutes(event) + Gbk("涨速 ") + Signed(event.value) + reached +
                   Signed(event.limit);
        case AlertKind::kSpeedDown:
            // A falling speed keeps its threshold as a positive number while the measured value is
            // negative. Negating the limit makes the two comparable: a threshold of 2 and a speed
            // of -2.35 read as -2.35% against -2.00%.
            return Minutes(event) + Gbk("跌速 ") + Signed(event.value) + reached +
                   Signed(-event.limit);
        case AlertKind::kNetAbove:
        case AlertKind::kNetBelow:
            return Gbk("主力净额 ") + FormatAmount(event.value) + reached +
                   FormatAmount(event.limit);
        case AlertKind::kNearLimitUp:
            // The value is the distance still left to the limit price, so it lies within the
            // threshold, such as 0.80% with a setting of 1.00%.
            return Gbk("距涨停价 ") + Percent(event.value) + Gbk(", 在设定的 ") +
                   Percent(event.limit) + Gbk(" 之内");
        case AlertKind::kNearLimitDown:
            return Gbk("距跌停价 ") + Percent(event.value) + Gbk(", 在设定的 ") +
                   Percent(event.limit) + Gbk(" 之内");
        case AlertKind::kSealedUp:
        case AlertKind::kSealedDown:
            return AlertLimitText(event) + Gbk(", 封板价 ") + FormatFixed(event.value, 2);
        case AlertKind::kOpenedUp:
        case AlertKind::kOpenedDown:
            // For an opened limit, value holds the limit price that was left, so the current price
            // has to come from the event's price.
            return AlertLimitText(event) + Gbk(", 现价 ") + FormatFixed(event.price, 2) +
                   Gbk(", 停板价 ") + FormatFixed(event.value, 2);
        default:
            return AlertLimitText(event);
    }
}
