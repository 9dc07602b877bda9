#pragma once
// Alerts on the day's change in percent, beside the price limits that the
// watch entries carry: a rise at or above `rise` %, a fall at or below
// −`fall` %; 0 or less is off. gplist.ini keeps its own form, so these live in
// a file of their own beside it, "gplist_change.ini": one code a line,
// code#rise#fall# (GBK, CR LF), written whole and read tolerantly (a line
// without a code or with no limit on is skipped).
#include <map>
#include <string>

#include "quotes/alert_engine.h"
#include "quotes/stock_quote.h"

struct ChangeLimits {
    double rise = 0;
    double fall = 0;
    bool Any() const { return rise > 0 || fall > 0; }
    bool operator==(const ChangeLimits&) const = default;
};

// kRise or kFall with its limit when the quote's change from the previous
// close reached it; kNone without a previous close.
AlertReach ChangeLimitReached(const ChangeLimits& limits, const StockQuote& quote);

class ChangeAlerts {
public:
    explicit ChangeAlerts(std::string path = "gplist_change.ini") : path_(std::move(path)) {}

    // Replaces the limits by the file's; a missing file gives none.
    void Load();
    // Writes every code with a limit on; false when it could not be written.
    bool Save() const;

    ChangeLimits Of(const std::string& code) const;
    // Sets (or, with no limit on, drops) the code's limits and saves.
    void Set(const std::string& code, const ChangeLimits& limits);

private:
    std::string path_;
    std::map<std::string, ChangeLimits> limits_;
};

// The code's change limits of alerts, against the quote's change.
class ChangeLimitRule : public AlertRule {
public:
    explicit ChangeLimitRule(const ChangeAlerts& alerts) : alerts_(alerts) {}
    AlertReach Reached(const AlertContext& at, AlertKind held) const override;

private:
    const ChangeAlerts& alerts_;
};
