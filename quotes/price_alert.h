#pragma once
// Price alerts of the watchlist, without windows: the limit rule, the one
// pending alert, and the table of the alerts on screen (500 slots) that the
// main window keeps beside its popups, slot by slot.
#include <array>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "quotes/alert_event.h"
#include "quotes/stock_quote.h"

// Which limit of the entry price reached: the lower limit (field 2) when it is
// above 0 and price <= lower, else the upper limit (field 3) when it is above
// 0 and price >= upper.
AlertKind PriceLimitReached(const std::string& entry, double price);
inline bool IsAtLimit(const std::string& entry, double price) {
    return PriceLimitReached(entry, price) != AlertKind::kNone;
}

// A row's alert is told beyond its popup (a notification, the alert log) once
// when the row reaches a limit, not at every cycle while it stays there.
class AlertOnsets {
public:
    // True when kind is a limit and the previous call for entry gave another.
    bool Onset(const std::string& entry, AlertKind kind);

private:
    std::map<std::string, AlertKind> last_;
};

class PriceAlerts {
public:
    static constexpr int kTableSize = 500;

    // Evaluates one watchlist row against the current quote of its code
    // (callers skip quotes whose high is not above 0). At a limit the entry
    // becomes the pending alert and true is returned: the window then
    // (re)starts its 100 ms one-shot timer. Of several rows at their limits in
    // one answer, the last one is therefore shown.
    bool Evaluate(const std::string& entry, const StockQuote& current);
    // Another rule (the day's change) found the entry at a limit: it becomes
    // the pending alert as Evaluate makes it.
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
