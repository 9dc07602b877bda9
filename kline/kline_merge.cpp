/*
 * Builds longer bars from shorter ones in a single pass. Both public merges hand MergeBy a key
 * that names a bar's group and a stamp that gives the merged time; PeriodKey supplies the key for
 * weeks and months. Bars must come oldest first, since a group is closed as soon as the key
 * changes.
 */
#include "kline/kline_merge.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "base/text_utils.h"

namespace {

// Adds a later bar into a bar under way.
void Absorb(KlineBar& into, const KlineBar& bar) {
    // The open is left alone: it belongs to the first bar of the group.
    into.high = std::max(into.high, bar.high);
    into.low = std::min(into.low, bar.low);
    into.close = bar.close;
    into.volume += bar.volume;
    into.amount += bar.amount;
}

// Bars that share a group key become one; stamp gives the merged bar its time.
template <typename Key, typename Stamp>
std::vector<KlineBar> MergeBy(const std::vector<KlineBar>& bars, Key key, Stamp stamp) {
    std::vector<KlineBar> merged;
    std::string group;
    for (const KlineBar& bar : bars) {
        const std::string next = key(bar);
        if (merged.empty() || next != group) {
            group = next;
            merged.push_back(bar);
        } else {
            Absorb(merged.back(), bar);
        }
        // Stamped again for each bar, so a week ends up with the date of its last day so far.
        merged.back().time = stamp(bar);
    }
    return merged;
}

}  // namespace

int DaysSinceEpoch(std::string_view date) {
    using namespace std::chrono;
    if (date.size() < 10) return 0;
    const year_month_day day{year(ParseInt(date.substr(0, 4))),
                             month(static_cast<unsigned>(ParseInt(date.substr(5, 2)))),
                             std::chrono::day(static_cast<unsigned>(ParseInt(date.substr(8, 2))))};
    return static_cast<int>(sys_days(day).time_since_epoch().count());
}

std::vector<KlineBar> MergeSixtyMinuteBars(const std::vector<KlineBar>& bars) {
    // The morning's bars end by 11:30, the afternoon's after it.
    const auto morning = [](const KlineBar& bar) {
        // "2026-12-16 10:30" gives "10:30", the morning; 14:00 falls in the afternoon. The min
        // keeps substr from throwing on a time shorter than 11 characters.
        return std::string_view(bar.time).substr(std::min<std::size_t>(11, bar.time.size())) <=
               "11:30";
    };
    return MergeBy(
        bars,
        [&](const KlineBar& bar) { return std::string(BarDate(bar)) + (morning(bar) ? "a" : "p"); },
        [&](const KlineBar& bar) {
            return std::string(BarDate(bar)) + (morning(bar) ? " 11:30" : " 15:00");
        });
}

std::vector<KlineBar> MergeDailyBars(const std::vector<KlineBar>& days, KlinePeriod period) {
    const auto key = [period](const KlineBar& bar) { return PeriodKey(BarDate(bar), period); };
    return MergeBy(days, key, [](const KlineBar& bar) { return std::string(BarDate(bar)); });
}

std::string PeriodKey(std::string_view date, KlinePeriod period) {
    date = date.substr(0, 10);
    if (period == KlinePeriod::Month) return std::string(date.substr(0, 7));
    if (period != KlinePeriod::Week || date.size() < 10) return std::string(date);
    // 1970-01-01 was a Thursday: weeks counted from Monday 1969-12-29.
    const int fromMonday = DaysSinceEpoch(date) + 3;
    // Division rounds toward zero, so days before the first Monday need the shift: 1969-12-28
    // gives -1, then (-1 - 6) / 7 = -1, not week 0. 1970-01-05 gives 7, week 1.
    return std::to_string(fromMonday >= 0 ? fromMonday / 7 : (fromMonday - 6) / 7);
}
