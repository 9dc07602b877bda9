#pragma once
// The bars of a code, period and adjustment kept on disk, so a chart opens at
// once and only the tail since the last kept bar is asked for. One text file
// each under a folder (data/kline/ of the working folder):
//   "<code>_<period>_<adjust>.csv", a first line "#kline asof=YYYY-MM-DD HH:MM"
//   (China time of the answer), then a bar a line:
//   "time,open,high,low,close,volume,amount".
// Written whole through a temporary file; a file that is not of this shape
// reads as no bars.
#include <optional>
#include <string>
#include <vector>

#include "kline/kline_bar.h"

struct CachedBars {
    std::vector<KlineBar> bars;
    std::string asOf;  // "YYYY-MM-DD HH:MM", China time; "" when unknown
};

class KlineCache {
public:
    explicit KlineCache(std::string folder = "data/kline");

    // The file of a code ("sh600519"); "" for a code that names no file.
    std::string PathOf(const std::string& code, KlinePeriod period, PriceAdjust adjust) const;
    CachedBars Read(const std::string& code, KlinePeriod period, PriceAdjust adjust) const;
    // False when it could not be written (the file stays as it was).
    bool Write(const std::string& code, KlinePeriod period, PriceAdjust adjust,
               const CachedBars& cached) const;

private:
    std::string folder_;
};

// The text of a cache file and back; nothing when text is not of that shape.
std::string CacheText(const CachedBars& cached);
std::optional<CachedBars> ParseCacheText(std::string_view text);
