#pragma once
// What the K-line window remembers between openings, in data/kline.ini (the
// key-line form of the other settings files): its size, the adjustment, the
// indicator of the lowest pane and whether BOLL is drawn over the prices. A
// missing file or key gives the default; a size out of range is brought into it.
#include "kline/indicators.h"
#include "kline/kline_bar.h"

struct KlineOptions {
    static constexpr int kMinWidth = 420, kMinHeight = 320;
    static constexpr int kMaxWidth = 4000, kMaxHeight = 3000;

    int width = 780, height = 540;                    // "[KLINE_SIZE]": "width,height"
    PriceAdjust adjust = PriceAdjust::Forward;        // "[KLINE_ADJUST]": qfq, bfq or hfq
    KlineIndicator indicator = KlineIndicator::Macd;  // "[KLINE_INDICATOR]": macd, kdj or rsi
    bool boll = false;                                // "[KLINE_BOLL]": 1 or 0
    bool operator==(const KlineOptions&) const = default;
};

KlineOptions ReadKlineOptions();
// Written whole; false when the file could not be written (it stays as it was).
bool WriteKlineOptions(const KlineOptions& options);
