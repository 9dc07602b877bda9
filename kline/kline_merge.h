#pragma once
// Bars built from shorter bars: 120-minute bars from 60-minute ones, weeks and
// months from days (for a source that gives no longer bars).
#include <string>
#include <string_view>
#include <vector>

#include "kline/kline_bar.h"

// One bar for each half of a trading day, 09:30-11:30 and 13:00-15:00, from
// the 60-minute bars stamped with their end ("2026-12-16 10:30"): stamped
// "11:30" and "15:00", also while the half is still under way.
std::vector<KlineBar> MergeSixtyMinuteBars(const std::vector<KlineBar>& bars);

// Weeks (Monday to Sunday) or months of daily bars, each stamped with the
// date of its last day.
std::vector<KlineBar> MergeDailyBars(const std::vector<KlineBar>& days, KlinePeriod period);

// The week ("1234", counted from Monday 1969-12-29) or month ("2026-12") of a
// date "YYYY-MM-DD"; the date itself for days.
std::string PeriodKey(std::string_view date, KlinePeriod period);
// Days since 1970-01-01 of "YYYY-MM-DD".
int DaysSinceEpoch(std::string_view date);
