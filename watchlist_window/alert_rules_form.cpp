/*
 * Turns an alert setting into the texts of a table row, and form input into a setting, without
 * touching a widget. Both directions look the kind up first, because it decides whether minutes
 * count and how the threshold is read.
 */
#include "watchlist_window/alert_rules_form.h"

#include "base/gbk_text.h"
#include "quotes/alert_setting_text.h"

std::string AlertRuleCell(const AlertSetting& setting, const std::string& name, int column) {
    const AlertKindInfo* info = KindInfo(setting.kind);
    switch (column) {
        case kRuleStock:
            return name.empty() ? setting.code : name + "(" + setting.code + ")";
        case kRuleKind:
            return info != nullptr ? Gbk(info->caption) : std::string();
        case kRuleThreshold:
            // A kind with minutes puts them before the threshold: 5 gives "5分钟 " and then the
            // threshold's text.
            if (info != nullptr && info->takesMinutes)
                return std::to_string(setting.minutes) + Gbk("分钟 ") + ThresholdText(setting);
            return ThresholdText(setting);
        case kRuleWindow:
            return WindowText(setting);
        case kRuleSwitch:
            return Gbk(setting.enabled ? "开" : "关");
        case kRuleFired:
            return setting.lastFired;
        default:
            return {};
    }
}

// Returns the first fault found, and writes to setting only when there is none.
AlertRuleFault ReadAlertRuleForm(const AlertRuleFields& fields, AlertSetting& setting) {
    const AlertKindInfo* info = KindInfo(fields.kind);
    if (info == nullptr) return AlertRuleFault::BadThreshold;
    // Starts from defaults, so what the form does not carry, such as lastFired, is not taken over
    // from an edited setting.
    AlertSetting read;
    read.code = fields.code;
    read.kind = fields.kind;
    const std::optional<double> threshold = ThresholdFromInput(fields.kind, fields.threshold);
    if (!threshold) return AlertRuleFault::BadThreshold;
    read.threshold = *threshold;
    if (info->takesMinutes) read.minutes = fields.minutes;
    if (fields.windowOn) {
        // Equal bounds pass this check; only a start after the end is refused.
        if (fields.windowFrom > fields.windowTo) return AlertRuleFault::BadWindow;
        read.window = TradingWindow{fields.windowFrom, fields.windowTo};
    }
    read.enabled = fields.enabled;
    if (!SettingProblem(read).empty()) {
        // The problem's text does not say which field is at fault, so the minutes are compared
        // again to choose between the two.
        return info->takesMinutes && (read.minutes < AlertSetting::kMinMinutes ||
                                      read.minutes > AlertSetting::kMaxMinutes)
                   ? AlertRuleFault::BadMinutes
                   : AlertRuleFault::BadThreshold;
    }
    setting = read;
    return AlertRuleFault::None;
}
