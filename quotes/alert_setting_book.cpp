/*
 * Holds the alert settings in a vector and mirrors them to one text file. Load fills the vector
 * from the file; after that Add, Replace, Remove, SetEnabled and MarkFired edit the vector first
 * and then have Save write the whole file again. Ids come from nextId_, which Load does not reset,
 * so an id handed out before a reload does not come to mean another setting after it.
 */
#include "quotes/alert_setting_book.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "base/aside_name.h"
#include "base/atomic_file.h"
#include "quotes/alert_setting_text.h"

namespace {

// The whole file, NUL bytes and all; nothing when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

std::vector<SkippedSettingLine> AlertSettingBook::Load(std::time_t now) {
    settings_.clear();
    keptAside_.clear();
    std::vector<SkippedSettingLine> skipped;
    const std::optional<std::string> text = ReadBytes(path_);
    if (!text) return skipped;
    std::string why;
    int number = 0;
    for (std::size_t start = 0; start < text->size();) {
        // A last line without a line feed makes find return npos, which min turns into the text's
        // size; start then lands past the end and the loop stops.
        const std::size_t end = std::min(text->find('\n', start), text->size());
        std::string line = text->substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are passed over, so a reported number is the line's true
        // place in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (std::optional<AlertSetting> setting = ParseAlertSettingLine(line, why)) {
            setting->id = nextId_++;
            settings_.push_back(std::move(*setting));
        } else {
            skipped.push_back({number, line, why});
        }
    }
    // The order matters: the file is rewritten without the skipped lines only once the copy of its
    // full text is written. If the copy fails, the file is left as it is here and keptAside_ stays
    // empty.
    if (!skipped.empty()) {
        const std::string aside = MovedAsideName(path_, now);
        if (WriteFileAtomically(aside, *text)) {
            keptAside_ = aside;
            Save();
        }
    }
    return skipped;
}

bool AlertSettingBook::Save() const {
    std::string text;
    for (const AlertSetting& setting : settings_) text += AlertSettingLine(setting) + "\r\n";
    return WriteFileAtomically(path_, text);
}

const AlertSetting* AlertSettingBook::Find(int id) const {
    const auto found = std::find_if(settings_.begin(), settings_.end(),
                                    [id](const AlertSetting& s) { return s.id == id; });
    return found == settings_.end() ? nullptr : &*found;
}

AlertSetting* AlertSettingBook::Lookup(int id) {
    return const_cast<AlertSetting*>(std::as_const(*this).Find(id));
}

int AlertSettingBook::Add(AlertSetting setting) {
    if (!SettingProblem(setting).empty()) return 0;
    setting.id = nextId_++;
    settings_.push_back(setting);
    Save();
    return setting.id;
}

int AlertSettingBook::Replace(int id, AlertSetting setting) {
    AlertSetting* kept = Lookup(id);
    if (kept == nullptr || !SettingProblem(setting).empty()) return 0;
    // Compared before the old setting is overwritten below. The pointer from Lookup stays good
    // because nothing in between adds to or removes from settings_.
    setting.id = setting.SameRule(*kept) ? id : nextId_++;
    setting.lastFired = kept->lastFired;
    *kept = setting;
    Save();
    return setting.id;
}

void AlertSettingBook::Remove(int id) {
    const auto before = settings_.size();
    std::erase_if(settings_, [id](const AlertSetting& s) { return s.id == id; });
    // An unknown id erases nothing and so costs no write.
    if (settings_.size() != before) Save();
}

void AlertSettingBook::SetEnabled(int id, bool enabled) {
    AlertSetting* setting = Lookup(id);
    if (setting == nullptr || setting->enabled == enabled) return;
    setting->enabled = enabled;
    Save();
}

void AlertSettingBook::MarkFired(int id, const std::string& when) {
    AlertSetting* setting = Lookup(id);
    if (setting == nullptr) return;
    setting->lastFired = when;
    Save();
}
