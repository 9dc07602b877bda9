#include "quotes/alert_engine.h"

#include "quotes/watch_entry.h"

void AlertEngine::AddRule(std::unique_ptr<AlertRule> rule) {
    rules_.push_back({std::move(rule), {}});
}

void AlertEngine::Apply(const std::string& entry, const std::string& code,
                        const StockQuote& quote) {
    for (Applied& applied : rules_) {
        const AlertReach reach = applied.rule->Reached(entry, code, quote);
        AlertKind& last = applied.last[entry];
        const bool onset = reach.kind != last;
        last = reach.kind;
        if (reach.kind == AlertKind::kNone) continue;
        output_.Fire({{entry, code, EntryName(entry), quote.price, quote.ChangeRatio() * 100,
                       reach.kind, reach.limit},
                      onset});
    }
}
