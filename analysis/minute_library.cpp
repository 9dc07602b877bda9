#include "analysis/minute_library.h"

#include <algorithm>

#include "analysis/packed_minute_line.h"
#include "base/gbk_text.h"
#include "common/line_source.h"
#include "quotes/stock_directory.h"

namespace {

// How many lines pass between two looks at the stop token.
constexpr int kLinesPerStopCheck = 4096;

}  // namespace

MinuteLibrary::~MinuteLibrary() = default;

void MinuteLibrary::ResetWithDirectory(const StockDirectory& directory) {
    series_.clear();
    series_.reserve(static_cast<std::size_t>(directory.Count()));
    for (int i = 0; i < directory.Count(); ++i)
        series_.emplace_back(GbkAsciiLower(directory.EntryAt(i).code));
    loadedFiles_.clear();
    cursor_ = 0;
    ready_ = true;
}

bool MinuteLibrary::AddedBefore(const std::string& path) const {
    // The whole name counts: "a_1.txt" is not "b/a_1.txt".
    return std::find(loadedFiles_.begin(), loadedFiles_.end(), path) != loadedFiles_.end();
}

bool MinuteLibrary::AddFile(const std::string& path, std::stop_token stop) {
    if (!ready_ || AddedBefore(path)) return false;
    loadedFiles_.push_back(path);
    LineSource lines;
    if (!lines.Open(path)) return false;
    MinuteLine parts;
    if (lines.Packed()) {
        // The few parts read are rendered from the packed numbers.
        PackedMinuteCutter cutter;
        PackedLine line;
        for (std::uint32_t number = 0; lines.Next(line); ++number) {
            if (number % kLinesPerStopCheck == 0 && stop.stop_requested()) return false;
            if (cutter.Cut(line, parts)) AddLine(parts, number);
        }
        return true;
    }
    std::string_view line;
    for (std::uint32_t number = 0; lines.Next(line); ++number) {
        if (number % kLinesPerStopCheck == 0 && stop.stop_requested()) return false;
        if (CutMinuteLine(line, parts)) AddLine(parts, number);
    }
    return true;
}

void MinuteLibrary::AddLine(const MinuteLine& parts, std::uint32_t number) {
    // The search starts at the series that took the line before, so a stock's
    // minutes, which follow one another, all reach it; it never goes further
    // back, so a stock that lies before that one is skipped.
    const auto from = series_.begin() + std::max(cursor_ - 1, 0);
    const auto series = std::find_if(
        from, series_.end(), [&parts](const StockMinutes& s) { return s.TakesCode(parts.code); });
    if (series == series_.end()) return;
    series->Open(parts.code);
    cursor_ = static_cast<int>(series - series_.begin()) + 1;
    const int slot = MinuteSlotOf(parts.minute);
    if (slot < 0) return;
    series->Store(slot, parts.payload, static_cast<int>(loadedFiles_.size()) - 1, number);
}

std::string MinuteLibrary::LoadedCount() const {
    const auto loaded = std::count_if(series_.begin(), series_.end(),
                                      [](const StockMinutes& s) { return !s.CodeText().empty(); });
    return Gbk("加载股票数:") + std::to_string(loaded);
}

std::vector<std::string> MinuteLibrary::StoredRests(const StockMinutes& series) const {
    std::vector<std::string> rests(kLabelledMinutes);
    for (const LineSpan& span : series.Spans()) {
        LineSource lines;
        if (!lines.Open(loadedFiles_.at(static_cast<std::size_t>(span.file)))) continue;
        std::uint32_t number = 0;
        // Packed lines before the span are passed without being decoded.
        for (PackedLine skipped; lines.Packed() && number < span.first && lines.Next(skipped);)
            ++number;
        std::string_view line;
        for (; number <= span.last && lines.Next(line); ++number) {
            MinuteLine parts;
            // Within its span every line of the stock's code was the stock's.
            if (number < span.first || !CutMinuteLine(line, parts) || parts.code != series.Code())
                continue;
            const int slot = MinuteSlotOf(parts.minute);
            if (slot >= 0) rests[static_cast<std::size_t>(slot)] = parts.rest;
        }
    }
    // A file that changed since it was read shows no text rather than another.
    for (int slot = 0; slot < kLabelledMinutes; ++slot) {
        std::string& rest = rests[static_cast<std::size_t>(slot)];
        if (!rest.empty() &&
            !FiguresOf(rest.substr(0, rest.find('"'))).SameAs(series.Figures(slot)))
            rest.clear();
    }
    return rests;
}

std::string MinuteLibrary::DescribeStock(const std::string& code) const {
    // A series without a stored minute has no code text and is never meant.
    const auto series = std::find_if(series_.begin(), series_.end(), [&code](const auto& s) {
        return !s.CodeText().empty() && s.CodeText() == code;
    });
    return series == series_.end() ? Gbk("未找到该股票") : series->Describe(StoredRests(*series));
}
