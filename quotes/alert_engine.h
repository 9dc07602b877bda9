#pragma once
// The alerts of watched rows, rules apart from the engine that applies them. A
// rule is one kind of alert: its condition and the threshold a row's quote
// reached. The engine applies its rules to a row at each quote of its code
// (and the rules that read the main-force feed again at each cycle of the
// feed), remembers per rule and row what the rule found the time before, and
// hands every firing to the one output that tells the user (the popup, the
// desktop notification with its sound, the alert log). A new kind of alert is
// one more rule; the output stays as it is.
//
// Two sorts of rules: those of every row (the entry's price limits, the
// code's change limits), which fire at every quote while a row stays at a
// limit so that its popup comes back; and the rules of one code (the
// settings of data/alert_rules.ini), which fire once at each onset, only
// inside their time window of the trading day, and again only after their
// condition was false. A pause silences every rule: the engine goes on
// following the conditions, so an alert that began in the pause does not
// come when it ends.
//
// Used on one thread (the GUI thread, where the quotes reach the rows).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "quotes/alert_event.h"
#include "quotes/alert_facts.h"
#include "quotes/alert_setting.h"
#include "quotes/stock_quote.h"

// What a rule found for a row at a quote: the limit reached, or kNone.
struct AlertReach {
    AlertKind kind = AlertKind::kNone;
    double limit = 0;  // the price, percent, ratio or amount that was reached
    double value = 0;  // what was measured against it (the rules of one code)
    int minutes = 0;   // over how many minutes (a speed)
};

// A row at a quote, as the rules see it.
struct AlertContext {
    const std::string& entry;  // the row's watch entry (GBK)
    const std::string& code;
    const StockQuote& quote;  // the current quote of code
    const CodeFacts& facts;   // what else is known of code
};

class AlertRule {
public:
    virtual ~AlertRule() = default;
    // held: what this rule found for the row the time before (kNone: nothing
    // or, for a rule of one code, a firing outside its window), so that a
    // rule can ask for a margin before it lets a condition go.
    virtual AlertReach Reached(const AlertContext& at, AlertKind held) const = 0;
    // Applied again at each cycle of the main-force feed.
    virtual bool ReadsFeed() const { return false; }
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

// A rule of one code: fires only at onsets, and only inside its window.
struct CodeRule {
    // The same id as a rule applied before keeps that rule's onset state;
    // a changed rule comes with a new id.
    int id = 0;
    std::string code;
    std::optional<TradingWindow> window;
    std::unique_ptr<AlertRule> rule;
};

class AlertEngine {
public:
    explicit AlertEngine(AlertOutput& output) : output_(output) {}
    AlertEngine(const AlertEngine&) = delete;
    AlertEngine& operator=(const AlertEngine&) = delete;

    // A rule of every row. Rules fire in the order they were added, before
    // the rules of the row's code.
    void AddRule(std::unique_ptr<AlertRule> rule);
    // Replaces the rules of the codes.
    void SetCodeRules(std::vector<CodeRule> rules);
    // Silences every rule while set.
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

    // Applies every rule to the row of entry at the current quote of its code
    // (callers skip quotes whose high is not above 0); each rule at a limit
    // hands one firing to the output.
    void Apply(const std::string& entry, const std::string& code, const StockQuote& quote);
    // The feed's cycle ended: the rules of code that read it, applied to the
    // row of entry at the code's last quote (nothing before its first one).
    void ApplyFeed(const std::string& entry, const std::string& code);

    // What the rules know of the codes beyond their quotes.
    AlertFacts& Facts() { return facts_; }

private:
    // A rule of one code, with what it found the time before: for the
    // code, not the row, so a stock watched in two rows fires once.
    struct Applied {
        int id = 0;
        std::optional<TradingWindow> window;
        std::unique_ptr<AlertRule> rule;
        AlertKind held = AlertKind::kNone;
    };

    void ApplyCodeRules(const AlertContext& at, bool feedOnly);
    void Fire(const AlertContext& at, const AlertReach& reach, int rule, bool onset);

    AlertOutput& output_;
    struct RowRule {
        std::unique_ptr<AlertRule> rule;
        std::map<std::string, AlertKind> last;  // by entry
    };
    std::vector<RowRule> rowRules_;
    std::unordered_map<std::string, std::vector<Applied>> codeRules_;
    AlertFacts facts_;
    bool paused_ = false;
};
