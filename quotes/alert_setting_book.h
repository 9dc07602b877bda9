#pragma once
// Every alert setting of every stock, kept in data/alert_rules.ini (see
// alert_setting_text.h for a line). The file is written whole and atomically
// at every change and read tolerantly: a line that is no setting is skipped
// and reported, the others kept. Before the first write over such a file
// its whole text is kept beside it, "alert_rules_damaged_<date>_<time>.ini",
// so that no line the user wrote is lost.
//
// Each setting has an id for the run, new at every change of what the user
// set, so that the alert engine keeps the onset state of the settings that
// stayed as they were. Used on one thread.
#include <ctime>
#include <string>
#include <vector>

#include "quotes/alert_setting.h"

struct SkippedSettingLine {
    int line = 0;  // from 1
    std::string text;
    std::string why;  // GBK
};

class AlertSettingBook {
public:
    explicit AlertSettingBook(std::string path = "data/alert_rules.ini") : path_(std::move(path)) {}

    // Replaces the settings by the file's (none for a missing file); the
    // lines skipped. When some were, the file is kept beside (at now) and
    // written again without them.
    std::vector<SkippedSettingLine> Load(std::time_t now = std::time(nullptr));
    // Where the last Load kept a damaged file, or "".
    const std::string& KeptAside() const { return keptAside_; }
    // False when the file could not be written (it stays as it was).
    bool Save() const;

    const std::vector<AlertSetting>& All() const { return settings_; }
    const AlertSetting* Find(int id) const;

    // Each change is saved at once. Add and Replace return the setting's new
    // id (0: refused, SettingProblem); Replace and Remove do nothing for an
    // unknown id.
    int Add(AlertSetting setting);
    int Replace(int id, AlertSetting setting);
    void Remove(int id);
    void SetEnabled(int id, bool enabled);
    // The setting fired at when ("YYYY-MM-DD HH:MM:SS"); its id stays.
    void MarkFired(int id, const std::string& when);

private:
    AlertSetting* Lookup(int id);

    std::string path_;
    std::string keptAside_;
    std::vector<AlertSetting> settings_;
    int nextId_ = 1;
};
