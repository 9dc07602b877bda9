/*
 * Checks a quote's change on the day against the percent limits of its code, and keeps those
 * limits in a map mirrored to a text file. ChangeLimitRule asks ChangeAlerts for the limits at
 * each check, so a Set counts from the next one. Load and Set keep codes without a limit on out of
 * the map, and Of answers for such codes with both limits off.
 */
#include "quotes/change_alerts.h"

#include "base/atomic_file.h"
#include "base/field_list.h"
#include "base/line_reader.h"
#include "base/number_format.h"
#include "base/text_utils.h"

AlertReach ChangeLimitReached(const ChangeLimits& limits, const StockQuote& quote) {
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // prices.
    if (!(quote.prevClose > 0) || !(quote.price > 0)) return {};
    // A change shown as exactly the limit reaches it, whatever the binary
    // fractions of the prices make of it.
    constexpr double kTolerance = 1e-9;
    const double percent = quote.ChangeRatio() * 100;
    if (limits.rise > 0 && percent >= limits.rise - kTolerance)
        return {AlertKind::kRise, limits.rise};
    // The fall limit is stored as a positive number: 5 is reached at -5% or lower, and is reported
    // as 5.
    if (limits.fall > 0 && percent <= -limits.fall + kTolerance)
        return {AlertKind::kFall, limits.fall};
    return {};
}

AlertReach ChangeLimitRule::Reached(const AlertContext& at, AlertKind /*held*/) const {
    return ChangeLimitReached(alerts_.Of(at.code), at.quote);
}

void ChangeAlerts::Load() {
    limits_.clear();
    LineReader reader;
    if (reader.Load(path_) != 0) return;
    FieldList fields;
    std::string line;
    while (reader.NextLine(line) == 0) {
        fields.Split(line, '#');
        const ChangeLimits limits{ParseDouble(fields[1]), ParseDouble(fields[2])};
        // When a code stands on several lines with a limit on, the last of them wins.
        if (!fields[0].empty() && limits.Any()) limits_[fields[0]] = limits;
    }
}

bool ChangeAlerts::Save() const {
    std::string text;
    for (const auto& [code, limits] : limits_) {
        text +=
            code + "#" + FormatFixed(limits.rise, 2) + "#" + FormatFixed(limits.fall, 2) + "#\r\n";
    }
    return WriteFileAtomically(path_, text);
}

ChangeLimits ChangeAlerts::Of(const std::string& code) const {
    const auto found = limits_.find(code);
    return found == limits_.end() ? ChangeLimits{} : found->second;
}

void ChangeAlerts::Set(const std::string& code, const ChangeLimits& limits) {
    if (limits.Any())
        limits_[code] = limits;
    else
        limits_.erase(code);
    Save();
}
