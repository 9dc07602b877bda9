// The add/edit dialog of "提醒管理" read into a setting, and the list's cells.
#include "watchlist_window/alert_rules_form.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace {

// Times of day are minutes since midnight: 14:50 is 890 and 14:59 is 899.
constexpr int k1450 = 14 * 60 + 50;
constexpr int k1459 = 14 * 60 + 59;

// Sets only the stock, the kind and the threshold as typed. The minutes, the window and the switch
// are left to the caller.
AlertRuleFields Fields(AlertKind kind, std::string threshold) {
    AlertRuleFields fields;
    fields.code = "sh600000";
    fields.kind = kind;
    fields.threshold = std::move(threshold);
    return fields;
}

}  // namespace

// Each case fills the form, reads it into a setting that already holds a value, and checks either
// the fault with the setting untouched or every part that was stored.
TEST(AlertRulesFormTest, FieldsBecomeASettingOrNameTheFieldAtFault) {
    struct Case {
        AlertKind kind;
        std::string threshold;
        int minutes;
        bool windowOn;
        int from, to;
        AlertRuleFault fault;
        double stored;  // the threshold kept, in the kind's unit (yuan for a net)
    };
    // The cases sit on the limits: 30 minutes pass and 31 do not, and a threshold of 0 is refused
    // for a ratio or a speed but accepted for the distance to the limit. The last window runs from
    // 14:59 back to 14:50 and is refused.
    const Case cases[] = {
        {AlertKind::kVolumeRatio, "2.5", 5, false, 0, 0, AlertRuleFault::None, 2.5},
        {AlertKind::kVolumeRatio, "0", 5, false, 0, 0, AlertRuleFault::BadThreshold, 0},
        {AlertKind::kVolumeRatio, "abc", 5, false, 0, 0, AlertRuleFault::BadThreshold, 0},
        {AlertKind::kSpeedUp, "2", 30, true, k1450, k1459, AlertRuleFault::None, 2},
        {AlertKind::kSpeedDown, "2", 31, false, 0, 0, AlertRuleFault::BadMinutes, 0},
        {AlertKind::kSpeedDown, "0", 5, false, 0, 0, AlertRuleFault::BadThreshold, 0},
        // Amounts are typed in 万元 and kept in yuan, of either sign.
        {AlertKind::kNetBelow, "-5000", 5, false, 0, 0, AlertRuleFault::None, -5e7},
        {AlertKind::kNearLimitUp, "0", 5, false, 0, 0, AlertRuleFault::None, 0},
        {AlertKind::kNearLimitUp, "-1", 5, false, 0, 0, AlertRuleFault::BadThreshold, 0},
        // A seal has no threshold: whatever the hidden box holds is ignored.
        {AlertKind::kSealedUp, "junk", 5, false, 0, 0, AlertRuleFault::None, 0},
        {AlertKind::kOpenedDown, "", 5, true, k1459, k1450, AlertRuleFault::BadWindow, 0},
    };
    for (const Case& c : cases) {
        AlertRuleFields fields = Fields(c.kind, c.threshold);
        fields.minutes = c.minutes;
        fields.windowOn = c.windowOn;
        fields.windowFrom = c.from;
        fields.windowTo = c.to;
        fields.enabled = false;
        AlertSetting setting;
        // No case stores 99, so the value shows both ways: it must survive a refused form and be
        // replaced by an accepted one. The seal's 0 is thus really written.
        setting.threshold = 99;
        // A wrong fault ends the test here, since the checks below depend on which way the form
        // went.
        ASSERT_EQ(ReadAlertRuleForm(fields, setting), c.fault) << c.threshold;
        if (c.fault != AlertRuleFault::None) {
            EXPECT_EQ(setting.threshold, 99) << "a refused form leaves the setting alone";
            continue;
        }
        EXPECT_EQ(setting.code, "sh600000");
        EXPECT_EQ(setting.kind, c.kind);
        // For the net amount, -5000 typed becomes -50,000,000 yuan, while the other kinds keep the
        // number as typed.
        EXPECT_DOUBLE_EQ(setting.threshold, c.stored);
        EXPECT_FALSE(setting.enabled);
        EXPECT_EQ(setting.window.has_value(), c.windowOn);
        // Of the speed cases only this one is accepted. Its 30 differs from the 5 in the other
        // accepted cases.
        if (c.kind == AlertKind::kSpeedUp) {
            EXPECT_EQ(setting.minutes, 30);
        }
    }
}

TEST(AlertRulesFormTest, CellsOfTheList) {
    AlertSetting speed;
    speed.code = "sh600000";
    speed.kind = AlertKind::kSpeedUp;
    speed.threshold = 2;
    speed.minutes = 5;
    // Minutes 890 and 899, which the window cell must turn back into 14:50-14:59.
    speed.window = TradingWindow{k1450, k1459};
    speed.enabled = false;
    speed.lastFired = "2026-12-16 14:51:07";
    const std::string name = Gbk("浦发银行");
    // The cells hold GBK bytes, so expected Chinese text goes through Gbk(). Plain ASCII is the
    // same in both encodings and is compared directly.
    EXPECT_EQ(AlertRuleCell(speed, name, kRuleStock), Gbk("浦发银行(sh600000)"));
    // Without a name the code stands alone, with no empty name or brackets around it.
    EXPECT_EQ(AlertRuleCell(speed, "", kRuleStock), "sh600000");
    EXPECT_EQ(AlertRuleCell(speed, name, kRuleKind), Gbk("涨速"));
    // The cell joins the minutes with the threshold, written with two decimals: 5 and 2 give 2.00%
    // in 5 minutes.
    EXPECT_EQ(AlertRuleCell(speed, name, kRuleThreshold), Gbk("5分钟 2.00%"));
    EXPECT_EQ(AlertRuleCell(speed, name, kRuleWindow), "14:50-14:59");
    EXPECT_EQ(AlertRuleCell(speed, name, kRuleSwitch), Gbk("关"));
    EXPECT_EQ(AlertRuleCell(speed, name, kRuleFired), "2026-12-16 14:51:07");

    // The copy keeps the threshold of 2 and the 5 minutes, so the empty threshold cell below comes
    // from the kind and not from missing values.
    AlertSetting seal = speed;
    seal.kind = AlertKind::kSealedDown;
    // No window means the rule holds all day, and the cell says so instead of staying empty.
    seal.window.reset();
    seal.enabled = true;
    seal.lastFired.clear();
    EXPECT_EQ(AlertRuleCell(seal, name, kRuleThreshold), "");
    EXPECT_EQ(AlertRuleCell(seal, name, kRuleWindow), Gbk("全天"));
    EXPECT_EQ(AlertRuleCell(seal, name, kRuleSwitch), Gbk("开"));
    EXPECT_EQ(AlertRuleCell(seal, name, kRuleFired), "");
}
