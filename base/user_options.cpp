#include "base/user_options.h"

#include <algorithm>

#include "base/atomic_file.h"
#include "base/section_file.h"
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
    options.notify = Flag(file, "[NOTIFY]", options.notify);
    options.alertSound = Flag(file, "[ALERT_SOUND]", options.alertSound);
    const std::string seconds = file.GetValue("[POLL_SECONDS]");
    if (!seconds.empty()) {
        options.pollSeconds = std::clamp(ParseInt(seconds), UserOptions::kMinPollSeconds,
                                         UserOptions::kMaxPollSeconds);
    }
    const std::string bossKey = file.GetValue("[BOSS_KEY]");
    if (!bossKey.empty()) options.bossKey = bossKey;
    options.discreet = Flag(file, "[DISCREET]", options.discreet);
    return options;
}

bool WriteUserOptions(const UserOptions& options) {
    const std::string text = std::string("[NOTIFY]\r\n") + (options.notify ? "1" : "0") +
                             "\r\n[ALERT_SOUND]\r\n" + (options.alertSound ? "1" : "0") +
                             "\r\n[POLL_SECONDS]\r\n" + std::to_string(options.pollSeconds) +
                             "\r\n[BOSS_KEY]\r\n" + options.bossKey + "\r\n[DISCREET]\r\n" +
                             (options.discreet ? "1" : "0") + "\r\n";
    return WriteFileAtomically(kPath, text);
}
