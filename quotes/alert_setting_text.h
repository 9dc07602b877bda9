#pragma once
// Alert settings as text: a line of data/alert_rules.ini,
//   code#kind#threshold#minutes#window#switch#last fired#
//   sh600000#speed_up#2.00#5#14:50-14:59#1#2026-12-16 14:51:07#
// (kind a keyword of the table of kinds; threshold in the kind's unit, yuan
// for a net, empty for a seal; minutes only for a speed; window empty for
// the whole day; switch 1 or 0), and the texts the manager shows and reads.
// GBK.
#include <optional>
#include <string>
#include <string_view>

#include "quotes/alert_setting.h"

std::string AlertSettingLine(const AlertSetting& setting);
// The setting of a line (its id 0), or nothing with why (GBK).
std::optional<AlertSetting> ParseAlertSettingLine(std::string_view line, std::string& why);

// A whole decimal number, ASCII blanks around it allowed; nothing for any
// other text (no exponent, no "inf").
std::optional<double> DecimalNumber(std::string_view text);

// The threshold as the manager lists it: "3.00", "2.00%", "5000.00万",
// empty for a seal.
std::string ThresholdText(const AlertSetting& setting);
// The threshold as the edit box shows it and reads it: amounts in units of
// 10,000 yuan (万元), the others in the kind's unit.
std::string ThresholdInputText(const AlertSetting& setting);
std::optional<double> ThresholdFromInput(AlertKind kind, std::string_view text);
// The unit the edit box is labelled with (UTF-8): "倍", "%", "万元" or "".
const char* ThresholdInputUnit(AlertKind kind);
// "全天" or "14:50-14:59" (GBK).
std::string WindowText(const AlertSetting& setting);
