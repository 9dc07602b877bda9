#pragma once
// The rules that apply the settings of data/alert_rules.ini: each kind's
// condition on what is known of a code, with a margin before a condition
// that holds lets go, so that a figure wobbling on the threshold does not
// start an alert at every quote.
#include <memory>
#include <vector>

#include "quotes/alert_engine.h"
#include "quotes/alert_setting.h"

// The rule of one setting.
std::unique_ptr<AlertRule> MakeSettingRule(const AlertSetting& setting);

// The rules of the settings that are switched on, for AlertEngine::SetCodeRules.
std::vector<CodeRule> CodeRulesOf(const std::vector<AlertSetting>& settings);
