#pragma once
// The analysis dialog's two screenings over a minute library: the stocks
// whose day low fell by LowDropThreshold() percent or more within a minute
// (StockMinutes::HasLowDrop).
#include "analysis/screening.h"

class MinuteLibrary;

// 方法1 over the dialog's library: every such series, its code text as the
// result, "display text TAB code text" in the list of results.
Screening ScreenLowDrops(const MinuteLibrary& library);

// 老鼠仓检测 over today's library: such series up to the library's cursor,
// leaving out ChiNext codes; the code text as the result and in the list of
// stocks, "code text TAB display text" in the list of results; stops after
// kScreeningLimit.
Screening ScreenInsiderDrops(const MinuteLibrary& library);

// gpdata2/选股结果1.txt below folder, where 方法1 writes its result text.
std::string LowDropResultPath(const std::string& folder);
