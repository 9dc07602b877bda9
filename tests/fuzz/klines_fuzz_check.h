#pragma once
// What every history reader promises of its bars, whatever it was given:
// bars only with Read, each with a time, finite prices whose high and low hold
// the open and close, nothing traded below zero, times rising.
#include <cmath>

#include "kline/kline_readers.h"

inline void CheckBars(const KlineAnswer& answer) {
    if (answer.verdict != ServiceAnswer::Read) {
        if (!answer.bars.empty()) __builtin_trap();
        return;
    }
    if (answer.bars.empty()) __builtin_trap();
    for (std::size_t i = 0; i < answer.bars.size(); ++i) {
        const KlineBar& bar = answer.bars[i];
        if (bar.time.size() != 10 && bar.time.size() != 16) __builtin_trap();
        for (const double value : {bar.open, bar.high, bar.low, bar.close, bar.volume, bar.amount})
            if (!std::isfinite(value)) __builtin_trap();
        if (bar.high < bar.open || bar.high < bar.close || bar.low > bar.open ||
            bar.low > bar.close)
            __builtin_trap();
        if (bar.volume < 0 || bar.amount < 0) __builtin_trap();
        if (i > 0 && !(answer.bars[i - 1].time < bar.time)) __builtin_trap();
    }
}
