#pragma once
// The rules behind "提醒管理" and its add/edit dialog, on plain values: the
// texts of the list's cells and the setting a filled-in dialog describes.
#include <string>

#include "quotes/alert_setting.h"

enum AlertRulesColumn : int {
    kRuleStock,      // 股票: name(code), the code alone without a name
    kRuleKind,       // 类型
    kRuleThreshold,  // 阈值, with the speed's minutes
    kRuleWindow,     // 时段: "全天" or "14:50-14:59"
    kRuleSwitch,     // 开关: "开" or "关"
    kRuleFired,      // 上次提醒: "YYYY-MM-DD HH:MM:SS" or empty
    kAlertRulesColumns,
};

// The GBK text of a cell; name is the stock's (GBK, may be empty).
std::string AlertRuleCell(const AlertSetting& setting, const std::string& name, int column);

struct AlertRuleFields {
    std::string code;
    AlertKind kind = AlertKind::kVolumeRatio;
    std::string threshold;  // as typed; amounts in 万元
    int minutes = AlertSetting::kDefaultMinutes;
    bool windowOn = false;
    int windowFrom = 0, windowTo = 0;  // minutes since midnight
    bool enabled = true;
};

enum class AlertRuleFault { None, BadThreshold, BadMinutes, BadWindow };

// The setting the fields describe, or the first field at fault.
AlertRuleFault ReadAlertRuleForm(const AlertRuleFields& fields, AlertSetting& setting);
