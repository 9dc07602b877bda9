/*
 * Maps periods and price adjustments to short names and back. The lookups by name compare with
 * what PeriodName and AdjustName return, so both directions share one set of names; an unknown
 * name gives nullopt.
 */
#include "kline/kline_bar.h"

bool IsIntraday(KlinePeriod period) {
    return period == KlinePeriod::Minutes60 || period == KlinePeriod::Minutes120;
}

const char* PeriodName(KlinePeriod period) {
    switch (period) {
        case KlinePeriod::Day:
            return "day";
        case KlinePeriod::Week:
            return "week";
        case KlinePeriod::Month:
            return "month";
        case KlinePeriod::Minutes60:
            return "60";
        case KlinePeriod::Minutes120:
            // Leaves the switch for the final return, so that no path ends without a name.
            break;
    }
    return "120";
}

std::optional<KlinePeriod> PeriodNamed(std::string_view name) {
    // Only periods listed in kKlinePeriods can be found, so a new one must be added there too.
    for (const KlinePeriod period : kKlinePeriods) {
        if (name == PeriodName(period)) return period;
    }
    return std::nullopt;
}

const char* AdjustName(PriceAdjust adjust) {
    switch (adjust) {
        case PriceAdjust::Forward:
            return "qfq";
        case PriceAdjust::None:
            return "bfq";
        case PriceAdjust::Backward:
            break;
    }
    return "hfq";
}

std::optional<PriceAdjust> AdjustNamed(std::string_view name) {
    for (const PriceAdjust adjust :
         {PriceAdjust::Forward, PriceAdjust::None, PriceAdjust::Backward}) {
        if (name == AdjustName(adjust)) return adjust;
    }
    return std::nullopt;
}
