#include "base/user_options.h"

#include <algorithm>

#include "base/atomic_file.h"
#include "base/section_file.h"
#include "base/settings_keys.h"
#include "base/text_utils.h"

namespace {

constexpr char kPath[] = "data/quovix.ini";

bool Flag(SectionFile& file, const char* key, bool fallback) {
    const std::string value = file.GetValue(key);
    return value.empty() ? fallback : value != "0";
}

}  // namespace

UserOptions ReadUserOptions() {
    SectionFile file;
    file.Load(kPath);
    UserOptions options;
    options.notify = Flag(file, kNotifyKey, options.notify);
    options.alertSound = Flag(file, kAlertSoundKey, options.alertSound);
    const std::string seconds = file.GetValue(kPollSecondsKey);
    if (!seconds.empty()) {
        options.pollSeconds = std::clamp(ParseInt(seconds), UserOptions::kMinPollSeconds,
                                         UserOptions::kMaxPollSeconds);
    }
    return options;
}

bool WriteUserOptions(const UserOptions& options) {
    const std::string text = KeyLines(kNotifyKey, options.notify ? "1" : "0") +
                             KeyLines(kAlertSoundKey, options.alertSound ? "1" : "0") +
                             KeyLines(kPollSecondsKey, std::to_string(options.pollSeconds));
    return WriteFileAtomically(kPath, text);
}
