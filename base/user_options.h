#pragma once
// The options that are the program's own beyond the display options: desktop
// notifications and their sound for alerts, the poll interval, the key that
// hides every window, the discreet look, the recording of the whole market,
// the fees of a trade, and the lists' optional columns. Kept in a file of
// their own, data/quovix.ini, in the key-line form of the other settings
// files; a missing file or key gives the default, a value out of range is
// brought into it. Each
// write changes its own keys and keeps the others.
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
    // "[RECORD_MARKET]": the whole market recorded minute by minute, off by default
    bool recordMarket = false;
    bool operator==(const UserOptions&) const = default;
};

UserOptions ReadUserOptions();
// False when the file could not be written (it stays as it was).
bool WriteUserOptions(const UserOptions& options);

// What a broker charges for a trade, in percent of its amount (price x
// quantity) and in yuan; negative values read as 0.
struct TradeFeeOptions {
    double commissionPercent = 0.025;  // "[COMMISSION_PERCENT]", both ways
    double commissionMinimum = 5;      // "[COMMISSION_MINIMUM]", yuan a trade
    double stampDutyPercent = 0.05;    // "[STAMP_DUTY_PERCENT]", sells only
    double transferPercent = 0.001;    // "[TRANSFER_FEE_PERCENT]", both ways
    bool operator==(const TradeFeeOptions&) const = default;
};

// The global pause of alerts ("[ALERTS_PAUSED]"): nothing alerts while set.
bool ReadAlertsPaused();
bool WriteAlertsPaused(bool paused);

TradeFeeOptions ReadTradeFeeOptions();
bool WriteTradeFeeOptions(const TradeFeeOptions& options);

// The value of one key of data/quovix.ini ("" when missing), and a write of it
// alone; value must not be empty.
std::string ReadUserOption(const std::string& key);
bool WriteUserOption(const std::string& key, const std::string& value);

// "[QUOTE_TAKEOVER]": whether the second quote service takes over while the
// first brings no quotes; on unless set to "0".
bool ReadQuoteTakeOver();
bool WriteQuoteTakeOver(bool on);
