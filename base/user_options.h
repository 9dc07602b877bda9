#pragma once
// The options that are the program's own beyond the display options: desktop
// notifications and their sound for alerts, the poll interval, the key that
// hides every window and the discreet look. Kept in a file of their own,
// data/quovix.ini, in the key-line form of the other settings files; a missing
// file or key gives the default, a value out of range is brought into it.
#include <string>

struct UserOptions {
    static constexpr int kMinPollSeconds = 3;
    static constexpr int kMaxPollSeconds = 60;
    static constexpr const char* kDefaultBossKey = "Ctrl+Alt+Z";
    static constexpr const char* kNoBossKey = "none";

    bool notify = true;      // "[NOTIFY]": a desktop notification with every alert
    bool alertSound = true;  // "[ALERT_SOUND]": the desktop's alert sound with it
    int pollSeconds = 15;    // "[POLL_SECONDS]": the quote poll's interval
    // "[BOSS_KEY]": the global shortcut that hides and shows every window, in
    // Qt's portable key text; kNoBossKey switches it off.
    std::string bossKey = kDefaultBossKey;
    bool discreet = false;  // "[DISCREET]": greys and initials instead of red, green and names
    bool operator==(const UserOptions&) const = default;
};

UserOptions ReadUserOptions();
// Written whole; false when the file could not be written (it stays as it was).
bool WriteUserOptions(const UserOptions& options);
