#pragma once
// Price alerts of the watchlist, without windows: the limit rule, and the one
// pending alert with the table of the alerts on screen (500 slots) that the
// main window keeps beside its popups, slot by slot.
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "quotes/alert_engine.h"
#include "quotes/alert_event.h"

// The entry's own limits against the quote's price: the lower limit (field 2)
// when it is above 0 and price <= lower, else the upper limit (field 3) when it
// is above 0 and price >= upper.
class PriceLimitRule : public AlertRule {
public:
    AlertReach Reached(const AlertContext& at, AlertKind held) const override;
};

class PriceAlerts {
public:
    static constexpr int kTableSize = 500;

    // A rule found the entry at a limit: it becomes the pending alert, which
    // the window shows when its 100 ms one-shot timer, (re)started now, fires.
    // Of several rows at their limits in one answer, the last one is
    // therefore shown.
    void Raise(const std::string& entry) { pending_ = entry; }
    const std::string& Pending() const { return pending_; }

    struct Placement {
        enum Kind {
            kNone,        // no pending alert
            kRaise,       // the popup of slot shows this entry: bring it to the front
            kRecord,      // open a popup and keep it as slot
            kUnrecorded,  // the table is full: open a popup all the same, not kept
        };
        Kind kind = kNone;
        int slot = -1;
        std::string entry;
    };
    // When the timer fires: where the pending alert goes. A kRecord slot now
    // holds the entry and the time now.
    Placement PlacePending(std::time_t now);

    // The popup of entry was closed: its slots are freed (text empty, time 0).
    // Returns the freed slots.
    std::vector<int> PopupClosed(const std::string& entry);

    const std::string& EntryAt(int slot) const {
        return table_.at(static_cast<std::size_t>(slot)).entry;
    }
    std::time_t ShownAt(int slot) const { return table_.at(static_cast<std::size_t>(slot)).shown; }

private:
    struct Shown {
        std::time_t shown = 0;
        std::string entry;  // empty: free
    };
    std::string pending_;
    std::array<Shown, kTableSize> table_;
};
