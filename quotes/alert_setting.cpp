/*
 * Parses and checks the parts of an alert rule: times of day, trading windows, kinds and
 * thresholds. The parsers accept fixed-width text only and report anything else as -1 or an empty
 * optional. One table describes the kinds that can be set, the lookups search it, and the check of
 * a setting takes from its row which tests apply.
 */
#include "quotes/alert_setting.h"

#include <cmath>
#include <cstdio>

#include "base/gbk_text.h"
#include "quotes/stock_code.h"

namespace {

// Unlike std::isdigit, this does not depend on the locale and is defined for negative char values.
bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// "HH:MM" at the start of text: minutes since midnight, or -1.
int ClockMinutes(std::string_view text) {
    // The length is tested first because the other tests index the text. Characters after the
    // fifth are ignored here, so the callers check the full length.
    if (text.size() < 5 || text[2] != ':' || !Digit(text[0]) || !Digit(text[1]) ||
        !Digit(text[3]) || !Digit(text[4]))
        return -1;
    const int hour = (text[0] - '0') * 10 + (text[1] - '0');
    const int minute = (text[3] - '0') * 10 + (text[4] - '0');
    if (hour > 23 || minute > 59) return -1;
    return hour * 60 + minute;
}

}  // namespace

int MinuteOfDay(std::string_view time) {
    // Seconds may be present but are dropped: "09:35" and "09:35:59" both give 575.
    if (time.size() != 5 &&
        (time.size() != 8 || time[5] != ':' || !Digit(time[6]) || !Digit(time[7])))
        return -1;
    return ClockMinutes(time);
}

std::optional<TradingWindow> ParseTradingWindow(std::string_view text) {
    if (text.size() != 11 || text[5] != '-') return std::nullopt;
    const int from = ClockMinutes(text.substr(0, 5));
    const int to = ClockMinutes(text.substr(6));
    // "09:30-10:00" gives 570 to 600. Equal ends are accepted, but a window cannot run past
    // midnight.
    if (from < 0 || to < 0 || from > to) return std::nullopt;
    return TradingWindow{from, to};
}

std::string TradingWindowText(const TradingWindow& window) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d-%02d:%02d", window.from / 60, window.from % 60,
                  window.to / 60, window.to % 60);
    return text;
}

const std::vector<AlertKindInfo>& AlertKindTable() {
    using U = ThresholdUnit;
    // Built once at the first call and kept until the program ends, so the pointers returned by
    // the lookups stay valid. The price and change limits of a row have no line here, so KindInfo
    // returns null for them and SettingProblem refuses them.
    static const std::vector<AlertKindInfo> table = {
        {AlertKind::kVolumeRatio, "volume_ratio", "量比", U::kRatio, false, false},
        {AlertKind::kSpeedUp, "speed_up", "涨速", U::kPercent, true, false},
        {AlertKind::kSpeedDown, "speed_down", "跌速", U::kPercent, true, false},
        {AlertKind::kNetAbove, "net_above", "主力净额≥", U::kAmount, false, true},
        {AlertKind::kNetBelow, "net_below", "主力净额≤", U::kAmount, false, true},
        {AlertKind::kNearLimitUp, "near_limit_up", "接近涨停", U::kPercent, false, false},
        {AlertKind::kNearLimitDown, "near_limit_down", "接近跌停", U::kPercent, false, false},
        {AlertKind::kSealedUp, "sealed_up", "涨停封板", U::kNone, false, false},
        {AlertKind::kOpenedUp, "opened_up", "涨停开板", U::kNone, false, false},
        {AlertKind::kSealedDown, "sealed_down", "跌停封板", U::kNone, false, false},
        {AlertKind::kOpenedDown, "opened_down", "跌停开板", U::kNone, false, false},
    };
    return table;
}

const AlertKindInfo* KindInfo(AlertKind kind) {
    for (const AlertKindInfo& info : AlertKindTable())
        if (info.kind == kind) return &info;
    return nullptr;
}

const AlertKindInfo* KindNamed(std::string_view keyword) {
    for (const AlertKindInfo& info : AlertKindTable())
        if (keyword == info.keyword) return &info;
    return nullptr;
}

bool AlertSetting::SameRule(const AlertSetting& other) const {
    return code == other.code && kind == other.kind && threshold == other.threshold &&
           minutes == other.minutes && window == other.window && enabled == other.enabled;
}

// Returns the first problem found, or an empty text when the setting can be used.
std::string SettingProblem(const AlertSetting& setting) {
    if (!IsWellFormedStockCode(setting.code)) return Gbk("股票代码不对");
    const AlertKindInfo* info = KindInfo(setting.kind);
    if (info == nullptr) return Gbk("没有这种提醒");
    // This has to precede the comparisons: infinity would pass as greater than 0, and NaN would
    // pass the test for a negative percentage.
    if (!std::isfinite(setting.threshold)) return Gbk("阈值不是数字");
    switch (info->unit) {
        case ThresholdUnit::kRatio:
            if (!(setting.threshold > 0)) return Gbk("量比须大于0");
            break;
        case ThresholdUnit::kPercent:
            // A speed of 0 is refused, while the kinds near a limit price may have 0 as their
            // distance.
            if (info->takesMinutes && !(setting.threshold > 0)) return Gbk("涨跌速须大于0");
            if (setting.threshold < 0) return Gbk("百分比不能小于0");
            break;
        case ThresholdUnit::kAmount:
        // An amount may have either sign, since a net can be an outflow, and a kind with no unit
        // has no threshold to check.
        case ThresholdUnit::kNone:
            break;
    }
    if (info->takesMinutes && (setting.minutes < AlertSetting::kMinMinutes ||
                               setting.minutes > AlertSetting::kMaxMinutes))
        return Gbk("分钟数须在1到30之间");
    return {};
}
