#pragma once
// The alerts of watched rows, rules apart from the engine that applies them. A
// rule is one kind of alert: its condition and the threshold a row's quote
// reached. The engine applies every rule to a row at each quote of its code,
// remembers per rule and row what the rule found the time before, and hands
// every firing to the one output that tells the user (the popup, the desktop
// notification with its sound, the alert log). A new kind of alert is one more
// rule; the output stays as it is.
//
// Used on one thread (the GUI thread, where the quotes reach the rows).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quotes/alert_event.h"
#include "quotes/stock_quote.h"

// What a rule found for a row at a quote: the limit reached, or kNone.
struct AlertReach {
    AlertKind kind = AlertKind::kNone;
    double limit = 0;  // the price, or the percent, that was reached
};

class AlertRule {
public:
    virtual ~AlertRule() = default;
    // entry: the row's watch entry (GBK); quote: the current quote of code.
    virtual AlertReach Reached(const std::string& entry, const std::string& code,
                               const StockQuote& quote) const = 0;
};

struct AlertFiring {
    AlertEvent event;
    // The rule found nothing, or another limit, at the entry's previous quote:
    // the alert starts now. The popup comes back at every firing; the
    // notification, its sound and the log line only at an onset.
    bool onset = false;
};

class AlertOutput {
public:
    virtual ~AlertOutput() = default;
    virtual void Fire(const AlertFiring& firing) = 0;
};

class AlertEngine {
public:
    explicit AlertEngine(AlertOutput& output) : output_(output) {}
    AlertEngine(const AlertEngine&) = delete;
    AlertEngine& operator=(const AlertEngine&) = delete;

    // Rules fire in the order they were added.
    void AddRule(std::unique_ptr<AlertRule> rule);

    // Applies every rule to the row of entry at the current quote of its code
    // (callers skip quotes whose high is not above 0); each rule at a limit
    // hands one firing to the output.
    void Apply(const std::string& entry, const std::string& code, const StockQuote& quote);

private:
    struct Applied {
        std::unique_ptr<AlertRule> rule;
        std::map<std::string, AlertKind> last;  // by entry
    };

    AlertOutput& output_;
    std::vector<Applied> rules_;
};
