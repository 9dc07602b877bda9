#pragma once
// The alerts a user sets on a stock beside the watchlist's price and change
// limits: the volume ratio, the speed, the main-force net, the nearness of
// the day's limit prices and a board sealed at one or opened again. Each is
// one setting of data/alert_rules.ini with a switch and an optional time
// window of the trading day; the table of kinds says how each is named,
// written and measured.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/alert_event.h"

// A span of the trading day, whole minutes, both ends included: "14:50-14:59"
// holds every quote stamped 14:50:00 to 14:59:59 (China time).
struct TradingWindow {
    int from = 0, to = 0;  // minutes since midnight, from <= to
    bool Contains(int minuteOfDay) const { return minuteOfDay >= from && minuteOfDay <= to; }
    bool operator==(const TradingWindow&) const = default;
};

// "HH:MM-HH:MM" with a start not after the end; nothing for any other text.
std::optional<TradingWindow> ParseTradingWindow(std::string_view text);
std::string TradingWindowText(const TradingWindow& window);
// The minutes since midnight of "HH:MM" or "HH:MM:SS"; -1 when it is no time.
int MinuteOfDay(std::string_view time);

// What a kind's threshold is.
enum class ThresholdUnit {
    kNone,     // the seals: no threshold
    kRatio,    // the volume ratio, above 0
    kPercent,  // a speed (above 0) or a distance to the limit price (0 or more)
    kAmount,   // yuan, of either sign
};

struct AlertKindInfo {
    AlertKind kind;
    const char* keyword;  // in the file
    const char* caption;  // UTF-8, as the manager lists it
    ThresholdUnit unit;
    bool takesMinutes;  // the speeds: over how many minutes
    bool readsFeed;     // the main-force net: again at each cycle of the feed
};

// Every kind of data/alert_rules.ini, in the order the manager offers them.
const std::vector<AlertKindInfo>& AlertKindTable();
// The kind's row of the table; none for the watchlist's own kinds.
const AlertKindInfo* KindInfo(AlertKind kind);
const AlertKindInfo* KindNamed(std::string_view keyword);

struct AlertSetting {
    static constexpr int kMinMinutes = 1;
    static constexpr int kMaxMinutes = 30;
    static constexpr int kDefaultMinutes = 5;

    int id = 0;        // given by the book, new at every change; 0: in no book
    std::string code;  // "sh600000"
    AlertKind kind = AlertKind::kVolumeRatio;
    double threshold = 0;           // ratio, percent or yuan as the kind's unit says
    int minutes = kDefaultMinutes;  // the speeds only
    std::optional<TradingWindow> window;
    bool enabled = true;
    std::string lastFired;  // "YYYY-MM-DD HH:MM:SS", China time; empty: never

    // Equal in everything the user set (not the id, not the last firing).
    bool SameRule(const AlertSetting& other) const;
};

// Why a setting cannot be kept (GBK), or empty when it can: a known kind of
// a stock code, a threshold its unit allows, 1 to 30 minutes for a speed.
std::string SettingProblem(const AlertSetting& setting);
