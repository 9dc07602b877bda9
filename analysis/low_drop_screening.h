#pragma once
// The analysis dialog's two screenings over a minute library: the stocks
// whose day low fell by LowDropThreshold() percent or more within a minute
// (StockMinutes::HasLowDrop).
#include <vector>

#include "analysis/screening.h"
#include "analysis/shared_minute_library.h"

// 方法1 over the dialog's library: every such series, its code text as the
// result, "display text TAB code text" in the list of results.
Screening ScreenLowDrops(const MinuteLibrary& library);
// 方法1 over the dialog's libraries: one day as above; a range of days day
// by day, each pick followed by TAB and its date in the result and the list.
Screening ScreenLowDrops(const std::vector<MinuteDay>& days);

// 老鼠仓检测 over today's library: such series up to the library's cursor,
// leaving out ChiNext codes; the code text as the result and in the list of
// stocks, "code text TAB display text" in the list of results; stops after
// kScreeningLimit.
Screening ScreenInsiderDrops(const MinuteLibrary& library);

// gpdata2/选股结果1.txt below folder, where 方法1 writes its result text.
std::string LowDropResultPath(const std::string& folder);
