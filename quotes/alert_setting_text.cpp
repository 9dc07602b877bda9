/*
 * Turns alert settings into lines of fields parted by '#' and back, and thresholds into text for
 * showing and editing. Both directions look up the kind's row of the table, whose unit and
 * takesMinutes decide which fields are written and which are read. Parsing checks the form of the
 * fields here and leaves the allowed ranges to SettingProblem at the end. Amounts are yuan in the
 * setting and in the file; ThresholdInputText and ThresholdFromInput convert them for the edit
 * box.
 */
#include "quotes/alert_setting_text.h"

#include <charconv>

#include "base/field_list.h"
#include "base/gbk_text.h"
#include "base/number_format.h"
#include "base/text_utils.h"

namespace {

constexpr double kYuanPerWan = 10000;
constexpr std::size_t kFiredTextLength = 19;  // "YYYY-MM-DD HH:MM:SS"

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Tests the shape only: '-' at 4 and 7, a space at 10, ':' at 13 and 16, and digits everywhere
// else. Whether the month or the hour exists is not looked at.
bool LooksLikeFiredTime(std::string_view text) {
    if (text.size() != kFiredTextLength) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        const char expected = i == 10 ? ' ' : (i == 13 || i == 16 ? ':' : '-');
        if (separator ? c != expected : (c < '0' || c > '9')) return false;
    }
    return true;
}

}  // namespace

std::optional<double> DecimalNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // from_chars takes no leading plus, so one is dropped here. It stays before a minus and when
    // it stands alone, so that the loop below refuses "+-5" and "+".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    // Digits, one point and a leading minus: from_chars alone would take
    // "inf" and "nan".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0))) return std::nullopt;
    }
    double value = 0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // Catches what the character check lets through: an empty text gives an error, and "1.2.3" is
    // read as 1.2 with ptr left at the second point, short of the end.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string AlertSettingLine(const AlertSetting& setting) {
    const AlertKindInfo* info = KindInfo(setting.kind);
    // A kind without a row in the table has no keyword to write, so its line is empty.
    if (info == nullptr) return {};
    std::string line = setting.code + "#" + info->keyword + "#";
    if (info->unit != ThresholdUnit::kNone) line += FormatFixed(setting.threshold, 2);
    // The separator is written even after an empty field, since the parser finds fields by
    // position. A seal without a window or a firing gives code#keyword####1##.
    line += "#";
    if (info->takesMinutes) line += std::to_string(setting.minutes);
    line += "#";
    if (setting.window) line += TradingWindowText(*setting.window);
    line += std::string("#") + (setting.enabled ? "1" : "0") + "#" + setting.lastFired + "#";
    return line;
}

std::optional<AlertSetting> ParseAlertSettingLine(std::string_view line, std::string& why) {
    FieldList fields;
    fields.Split(line, '#');
    AlertSetting setting;
    setting.code = GbkAsciiLower(fields[0]);
    const AlertKindInfo* info = KindNamed(fields[1]);
    if (info == nullptr) {
        why = Gbk("没有这种提醒: ") + fields[1];
        return std::nullopt;
    }
    setting.kind = info->kind;
    if (info->unit != ThresholdUnit::kNone) {
        const std::optional<double> threshold = DecimalNumber(fields[2]);
        if (!threshold) {
            why = Gbk("阈值不是数字: ") + fields[2];
            return std::nullopt;
        }
        setting.threshold = *threshold;
    }
    // An empty minutes field keeps the default of 5, and for a kind that takes no minutes the
    // field is not read.
    if (info->takesMinutes && !fields[3].empty()) {
        const std::optional<double> minutes = DecimalNumber(fields[3]);
        setting.minutes = minutes && *minutes == static_cast<int>(*minutes)
                              ? static_cast<int>(*minutes)
                              : 0;  // refused below
    }
    if (!fields[4].empty()) {
        setting.window = ParseTradingWindow(fields[4]);
        if (!setting.window) {
            why = Gbk("时段不对: ") + fields[4];
            return std::nullopt;
        }
    }
    // Only the exact text "0" switches a setting off; an empty field leaves it on.
    setting.enabled = fields[5] != "0";
    // A malformed time does not cost the user the setting: the field is dropped and the setting
    // counts as never fired.
    if (LooksLikeFiredTime(fields[6])) setting.lastFired = fields[6];
    // The same check that Add and Replace make. On success it also empties why, which may still
    // hold the reason of an earlier line.
    why = SettingProblem(setting);
    if (!why.empty()) return std::nullopt;
    return setting;
}

std::string ThresholdText(const AlertSetting& setting) {
    const AlertKindInfo* info = KindInfo(setting.kind);
    if (info == nullptr) return {};
    switch (info->unit) {
        case ThresholdUnit::kRatio:
            return FormatFixed(setting.threshold, 2);
        case ThresholdUnit::kPercent:
            return FormatFixed(setting.threshold, 2) + "%";
        case ThresholdUnit::kAmount:
            return FormatAmount(setting.threshold);
        case ThresholdUnit::kNone:
            break;
    }
    return {};
}

std::string ThresholdInputText(const AlertSetting& setting) {
    const AlertKindInfo* info = KindInfo(setting.kind);
    if (info == nullptr || info->unit == ThresholdUnit::kNone) return {};
    // A net of 50000000 yuan is shown as "5000.00".
    if (info->unit == ThresholdUnit::kAmount)
        return FormatFixed(setting.threshold / kYuanPerWan, 2);
    return FormatFixed(setting.threshold, 2);
}

std::optional<double> ThresholdFromInput(AlertKind kind, std::string_view text) {
    const AlertKindInfo* info = KindInfo(kind);
    if (info == nullptr) return std::nullopt;
    // A seal gets 0 whatever the text is, because nothing is the answer for a text that cannot be
    // read as a number.
    if (info->unit == ThresholdUnit::kNone) return 0.0;
    const std::optional<double> number = DecimalNumber(text);
    if (!number) return std::nullopt;
    // The way back from ThresholdInputText: "5000" becomes 50000000 yuan for an amount, while
    // "2.5" stays 2.5 for a ratio or a percentage.
    return info->unit == ThresholdUnit::kAmount ? *number * kYuanPerWan : *number;
}

const char* ThresholdInputUnit(AlertKind kind) {
    const AlertKindInfo* info = KindInfo(kind);
    if (info == nullptr) return "";
    switch (info->unit) {
        case ThresholdUnit::kRatio:
            return "倍";
        case ThresholdUnit::kPercent:
            return "%";
        case ThresholdUnit::kAmount:
            return "万元";
        case ThresholdUnit::kNone:
            break;
    }
    return "";
}

std::string WindowText(const AlertSetting& setting) {
    return setting.window ? TradingWindowText(*setting.window) : Gbk("全天");
}
