/*
 * Keeps chart bars in text files and reads them back. Write makes the text with CacheText and
 * hands it to WriteFileAtomically; Read passes a file's text to ParseCacheText, which takes each
 * bar line apart with ReadBar and ReadNumber. Both get their file name from PathOf, whose empty
 * result stops them before a file is opened. One malformed line rejects the whole text, so a
 * caller gets all the bars or none.
 */
#include "kline/kline_cache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "base/atomic_file.h"
#include "base/number_format.h"

namespace {

constexpr std::string_view kHeader = "#kline asof=";

bool IsCodeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Takes one number off the front of rest. With last no comma may follow, otherwise one must, so a
// line with too few or too many fields fails.
bool ReadNumber(std::string_view& rest, double& value, bool last) {
    const std::size_t comma = rest.find(',');
    if ((comma == std::string_view::npos) != last) return false;
    const std::string_view field = rest.substr(0, comma);
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    // The number must fill its field: "12x" stops at the x. from_chars also accepts "inf" and
    // "nan", which isfinite turns away.
    if (result.ec != std::errc() || result.ptr != field.data() + field.size() ||
        !std::isfinite(value))
        return false;
    rest = last ? std::string_view() : rest.substr(comma + 1);
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool ReadBar(std::string_view line, KlineBar& bar) {
    const std::size_t comma = line.find(',');
    // A time is 10 characters long as a date and 16 with hour and minute.
    if (comma == std::string_view::npos || (comma != 10 && comma != 16)) return false;
    bar.time = std::string(line.substr(0, comma));
    std::string_view rest = line.substr(comma + 1);
    return ReadNumber(rest, bar.open, false) && ReadNumber(rest, bar.high, false) &&
           ReadNumber(rest, bar.low, false) && ReadNumber(rest, bar.close, false) &&
           ReadNumber(rest, bar.volume, false) && ReadNumber(rest, bar.amount, true);
}

}  // namespace

KlineCache::KlineCache(std::string folder) : folder_(std::move(folder)) {}

std::string KlineCache::PathOf(const std::string& code, KlinePeriod period,
                               PriceAdjust adjust) const {
    // Only a-z and digits pass, so a code cannot bring a slash or a dot into the path.
    if (code.empty() || code.size() > 16 || !std::all_of(code.begin(), code.end(), IsCodeCharacter))
        return {};
    return folder_ + "/" + code + "_" + PeriodName(period) + "_" + AdjustName(adjust) + ".csv";
}

CachedBars KlineCache::Read(const std::string& code, KlinePeriod period, PriceAdjust adjust) const {
    const std::string path = PathOf(code, period, adjust);
    std::string text;
    if (path.empty() || !ReadWholeFile(path, text)) return {};
    return ParseCacheText(text).value_or(CachedBars{});
}

bool KlineCache::Write(const std::string& code, KlinePeriod period, PriceAdjust adjust,
                       const CachedBars& cached) const {
    const std::string path = PathOf(code, period, adjust);
    std::error_code error;
    // With an error_code, a failure of the file system is reported there instead of thrown; a
    // folder that already exists is no error.
    std::filesystem::create_directories(folder_, error);
    if (path.empty() || error) return false;
    return WriteFileAtomically(path, CacheText(cached));
}

std::string CacheText(const CachedBars& cached) {
    std::string text;
    text.reserve(64 * (cached.bars.size() + 1));
    text.append(kHeader).append(cached.asOf).append("\r\n");
    for (const KlineBar& bar : cached.bars) {
        text.append(bar.time);
        for (const double price : {bar.open, bar.high, bar.low, bar.close})
            text.append(",").append(FormatFixed(price, 4));
        text.append(",").append(FormatFixed(bar.volume, 0));
        text.append(",").append(FormatFixed(bar.amount, 2)).append("\r\n");
    }
    return text;
}

std::optional<CachedBars> ParseCacheText(std::string_view text) {
    CachedBars cached;
    bool header = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline the rest is the last line. The npos case must be kept apart,
        // since end + 1 would wrap to 0 and the same text would be read again.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (header) {
            if (!line.starts_with(kHeader)) return std::nullopt;
            cached.asOf = std::string(line.substr(kHeader.size()));
            header = false;
            continue;
        }
        if (line.empty()) continue;
        KlineBar bar{};
        if (!ReadBar(line, bar)) return std::nullopt;
        // Times must rise strictly, so a repeated or misplaced bar rejects the text. Comparing
        // strings is enough, as year-first, zero-padded times sort in order of time.
        if (!cached.bars.empty() && !(cached.bars.back().time < bar.time)) return std::nullopt;
        cached.bars.push_back(std::move(bar));
    }
    // Empty text has no header and is rejected; a header alone is valid and gives no bars.
    if (header) return std::nullopt;
    return cached;
}
