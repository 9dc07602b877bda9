/*
 * Collects the series whose HasLowDrop is true as picks, each with a result line, a log item and a
 * stock item. The variants differ in which series they visit and which texts they fill in.
 */
#include "analysis/low_drop_screening.h"

#include <algorithm>

#include "analysis/minute_library.h"

Screening ScreenLowDrops(const MinuteLibrary& library) {
    Screening screening;
    for (int i = 0; i < library.SeriesCount(); ++i) {
        const StockMinutes& series = library.Series(i);
        if (series.HasLowDrop())
            screening.picks.push_back(
                {series.CodeText(), series.DisplayText() + "\t" + series.CodeText(), {}});
    }
    return screening;
}

Screening ScreenLowDrops(const std::vector<MinuteDay>& days) {
    // A single day keeps its picks without a date; an empty list of days gives an empty screening.
    if (days.size() == 1) return ScreenLowDrops(*days.front().library);
    Screening screening;
    for (const MinuteDay& day : days) {
        // The temporary screening lives until the loop ends, so its picks can be changed and moved
        // from.
        for (ScreeningPick& pick : ScreenLowDrops(*day.library).picks) {
            pick.resultLine += "\t" + day.date;
            pick.logItem += "\t" + day.date;
            screening.picks.push_back(std::move(pick));
        }
    }
    return screening;
}

Screening ScreenInsiderDrops(const MinuteLibrary& library) {
    Screening screening;
    // The cursor is one past the last series that took a line: at 3, series 0 to 2 are visited.
    const int end = std::min(library.Cursor(), library.SeriesCount());
    for (int i = 0; i < end && screening.picks.size() < kScreeningLimit; ++i) {
        const StockMinutes& series = library.Series(i);
        // The code text is the full code; ChiNext is told by its six digits.
        if (IsChiNextCode(series.CodeText()) || !series.HasLowDrop()) continue;
        screening.picks.push_back({series.CodeText(),
                                   series.CodeText() + "\t" + series.DisplayText(),
                                   series.CodeText()});
    }
    return screening;
}

std::string LowDropResultPath(const std::string& folder) {
    return folder + "gpdata2/选股结果1.txt";
}
