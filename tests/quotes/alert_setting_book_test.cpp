// data/alert_rules.ini: the settings' lines, the book that keeps them across
// a restart, and a damaged file read tolerantly without losing a line.
#include "quotes/alert_setting_book.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "quotes/alert_setting_text.h"
#include "tests/support/temp_folder.h"

namespace {

// Fills in only code, kind and threshold. The other fields keep their defaults, and the expected
// lines below show a default setting as enabled, with no minutes, window or last firing.
AlertSetting Setting(const char* code, AlertKind kind, double threshold) {
    AlertSetting setting;
    setting.code = code;
    setting.kind = kind;
    setting.threshold = threshold;
    return setting;
}

// Three literal lines pin the format first, then each kind in the table goes through writing and
// reading.
TEST(AlertSettingTextTest, LinesOfEveryKindReadBackAsWritten) {
    AlertSetting speed = Setting("sh600000", AlertKind::kSpeedDown, 2.5);
    speed.minutes = 12;
    speed.window = ParseTradingWindow("14:50-14:59");
    speed.enabled = false;
    speed.lastFired = "2026-12-16 14:51:07";
    // Fields in order: code, kind, threshold with two decimals, minutes, window, enabled as 1 or
    // 0, last firing. A # ends each field, and one without a value stays empty but keeps its #, so
    // the positions do not shift.
    EXPECT_EQ(AlertSettingLine(speed),
              "sh600000#speed_down#2.50#12#14:50-14:59#0#2026-12-16 14:51:07#");
    EXPECT_EQ(AlertSettingLine(Setting("sz300750", AlertKind::kNetBelow, -30'000'000)),
              "sz300750#net_below#-30000000.00###1##");
    EXPECT_EQ(AlertSettingLine(Setting("sz000001", AlertKind::kSealedUp, 0)),
              "sz000001#sealed_up####1##");
    std::vector<AlertSetting> all{speed};
    // 1.25 has no more than the two decimals a line holds, so the threshold loses nothing on the
    // way.
    for (const AlertKindInfo& info : AlertKindTable())
        all.push_back(Setting("sz000001", info.kind, info.unit == ThresholdUnit::kNone ? 0 : 1.25));
    for (const AlertSetting& setting : all) {
        std::string why;
        const std::optional<AlertSetting> read =
            ParseAlertSettingLine(AlertSettingLine(setting), why);
        ASSERT_TRUE(read) << AlertSettingLine(setting) << " " << why;
        EXPECT_TRUE(read->SameRule(setting)) << AlertSettingLine(setting);
        // Compared on its own, so the check does not depend on whether SameRule looks at the last
        // firing.
        EXPECT_EQ(read->lastFired, setting.lastFired);
    }
}

TEST(AlertSettingTextTest, WhatAnEditBoxTakes) {
    // Net amounts are typed in units of 万, ten thousand: 5000.5 x 10000 = 50005000. Spaces around
    // the number are ignored.
    EXPECT_EQ(ThresholdFromInput(AlertKind::kNetAbove, " 5000.5 "), 50'005'000);
    EXPECT_EQ(ThresholdFromInput(AlertKind::kVolumeRatio, "+2.5"), 2.5);
    // An empty box gives 0 for a kind that takes no threshold; the loop below shows the same text
    // refused for kSpeedUp.
    EXPECT_EQ(ThresholdFromInput(AlertKind::kSealedUp, ""), 0);
    for (const char* text : {"", "abc", "2,5", "1e3", "2.5x", "inf", "--1", "+-1"})
        EXPECT_FALSE(ThresholdFromInput(AlertKind::kSpeedUp, text)) << text;
    // The way back: 50005000 / 10000 is shown as 5000.50, and a setting without a window reads as
    // the whole day.
    AlertSetting net = Setting("sh600000", AlertKind::kNetAbove, 50'005'000);
    EXPECT_EQ(ThresholdInputText(net), "5000.50");
    EXPECT_EQ(ThresholdText(net), Gbk("5000.50万"));
    EXPECT_EQ(WindowText(net), Gbk("全天"));
}

// A hand-edited file: the settings that can be read are kept, each other
// line is reported with its number and why, the file as it was stays beside
// and is written again without them, so the next start reports nothing.
TEST(AlertSettingBookTest, ADamagedLineIsSkippedReportedAndKeptBeside) {
    TempFolder folder;
    const std::string original =
        "sh600000#volume_ratio#3.00###1##\r\n"
        "sh600000#volume_ratio#many###1##\r\n"
        "\r\n"
        "sz000001#sealed_up####1##\r\n"
        "sz000001#half_a_line\r\n"
        "sh6000#speed_up#2.00#5##1##\r\n"
        "sh600000#speed_up#2.00#45##1##\r\n"
        "sh600000#near_limit_up#1.00##15:00-14:00#1##\r\n"
        "SH600036#net_above#50000000##13:00-14:30#0#garbage#\n";
    const std::string path = folder.Write("data/alert_rules.ini", original);
    AlertSettingBook book(path);
    // Load gets a fixed time because the name of the copy kept beside is built from it.
    const std::time_t noon = 1'781'582'400;  // 2026-06-16 12:00:00 China time
    const std::vector<SkippedSettingLine> skipped = book.Load(noon);
    std::vector<int> lines;
    for (const SkippedSettingLine& line : skipped) {
        lines.push_back(line.line);
        EXPECT_FALSE(line.why.empty()) << line.text;
    }
    EXPECT_EQ(lines, (std::vector<int>{2, 5, 6, 7, 8}));
    EXPECT_EQ(skipped[0].text, "sh600000#volume_ratio#many###1##");
    ASSERT_EQ(book.All().size(), 3u);
    EXPECT_EQ(book.All()[2].code, "sh600036");
    EXPECT_EQ(book.All()[2].lastFired, "");
    EXPECT_FALSE(book.All()[2].enabled);

    EXPECT_EQ(book.KeptAside(), folder / "data/alert_rules_damaged_20260616_120000.ini");
    EXPECT_EQ(ReadWholeFile(book.KeptAside()), original);
    // A second book on the same path sees the rewritten file: nothing skipped, the same three
    // settings and no further copy.
    AlertSettingBook again(path);
    EXPECT_TRUE(again.Load(noon).empty());
    EXPECT_EQ(again.All().size(), 3u);
    EXPECT_EQ(again.KeptAside(), "");
}

// Every change is in the file at once; a setting changed in what the user
// set gets a new id, one fired or saved as it was keeps its own.
TEST(AlertSettingBookTest, SettingsAndTheirLastFiringSurviveARestart) {
    TempFolder folder;
    // Puts the data folder in place while the rules file itself is still missing, which Load must
    // take as an empty book.
    folder.Write("data/other.ini", "");
    const std::string path = folder / "data/alert_rules.ini";
    AlertSettingBook book(path);
    EXPECT_TRUE(book.Load().empty());
    const int ratio = book.Add(Setting("sh600000", AlertKind::kVolumeRatio, 3));
    const int seal = book.Add(Setting("sz000001", AlertKind::kSealedUp, 0));
    // 0 is the answer for a setting not stored, so it is no valid id.
    EXPECT_EQ(book.Add(Setting("sz000001", AlertKind::kVolumeRatio, 0)), 0);  // refused
    book.MarkFired(ratio, "2026-12-16 10:05:00");
    EXPECT_EQ(book.Replace(ratio, *book.Find(ratio)), ratio);
    // A copy, so the book changes only through Replace. The copy carries the last firing along,
    // which is why it is still there after the restart under the new id.
    AlertSetting higher = *book.Find(ratio);
    higher.threshold = 4;
    const int changed = book.Replace(ratio, higher);
    EXPECT_NE(changed, ratio);
    EXPECT_EQ(book.Find(ratio), nullptr);
    book.SetEnabled(seal, false);

    AlertSettingBook restarted(path);
    restarted.Load();
    // The changed setting keeps its place in front of the seal one, so the indexes below rely on
    // the order of adding.
    ASSERT_EQ(restarted.All().size(), 2u);
    EXPECT_DOUBLE_EQ(restarted.All()[0].threshold, 4);
    EXPECT_EQ(restarted.All()[0].lastFired, "2026-12-16 10:05:00");
    EXPECT_FALSE(restarted.All()[1].enabled);
    restarted.Remove(restarted.All()[1].id);
    AlertSettingBook third(path);
    third.Load();
    EXPECT_EQ(third.All().size(), 1u);
}

}  // namespace
