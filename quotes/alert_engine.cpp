/*
 * Applies two sets of rules to a watched row and passes what they find to the output. Each quote
 * first goes into the code's facts, so the rules judge from figures that already include it; the
 * row rules run next, then those of the code. A cycle of the feed repeats only the rules that read
 * it, on the stored quote.
 */
#include "quotes/alert_engine.h"

#include "quotes/watch_entry.h"

void AlertEngine::AddRule(std::unique_ptr<AlertRule> rule) {
    rowRules_.push_back({std::move(rule), {}});
}

void AlertEngine::SetCodeRules(std::vector<CodeRule> rules) {
    // The states are collected before clear() destroys them. A rule with an id not found here
    // starts at kNone, so it fires if its condition already holds.
    std::unordered_map<int, AlertKind> held;
    for (const auto& [code, applied] : codeRules_)
        for (const Applied& one : applied) held[one.id] = one.held;
    codeRules_.clear();
    for (CodeRule& rule : rules) {
        const auto before = held.find(rule.id);
        codeRules_[rule.code].push_back({rule.id, rule.window, std::move(rule.rule),
                                         before == held.end() ? AlertKind::kNone : before->second});
    }
}

void AlertEngine::Apply(const std::string& entry, const std::string& code,
                        const StockQuote& quote) {
    const AlertContext at{entry, code, quote, facts_.Observe(code, quote)};
    for (RowRule& row : rowRules_) {
        // An entry seen for the first time is inserted as kNone, so a limit it has already reached
        // counts as an onset.
        AlertKind& last = row.last[entry];
        const AlertReach reach = row.rule->Reached(at, last);
        const bool onset = reach.kind != last;
        last = reach.kind;
        if (reach.kind != AlertKind::kNone) Fire(at, reach, 0, onset);
    }
    ApplyCodeRules(at, false);
}

void AlertEngine::ApplyFeed(const std::string& entry, const std::string& code) {
    const CodeFacts* facts = facts_.Find(code);
    if (facts == nullptr) return;
    ApplyCodeRules({entry, code, facts->Quote(), *facts}, true);
}

void AlertEngine::ApplyCodeRules(const AlertContext& at, bool feedOnly) {
    const auto found = codeRules_.find(at.code);
    if (found == codeRules_.end()) return;
    const int minute = MinuteOfDay(at.quote.time);
    for (Applied& applied : found->second) {
        if (feedOnly && !applied.rule->ReadsFeed()) continue;
        // Outside its window a rule is silent and lets go, so that a
        // condition still true when the window opens starts there.
        const bool inside = !applied.window || applied.window->Contains(minute);
        const AlertReach reach = inside ? applied.rule->Reached(at, applied.held) : AlertReach{};
        const bool onset = reach.kind != AlertKind::kNone && applied.held == AlertKind::kNone;
        applied.held = reach.kind;
        if (onset) Fire(at, reach, applied.id, true);
    }
}

void AlertEngine::Fire(const AlertContext& at, const AlertReach& reach, int rule, bool onset) {
    // The callers have stored the new state by now, which is why a condition that began in a pause
    // is no onset afterwards.
    if (paused_) return;
    output_.Fire(
        {{at.entry, at.code, EntryName(at.entry), at.quote.price, at.quote.ChangeRatio() * 100,
          reach.kind, reach.limit, rule, reach.value, reach.minutes},
         onset});
}
