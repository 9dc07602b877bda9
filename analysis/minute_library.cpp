#include "analysis/minute_library.h"

#include <algorithm>

#include "analysis/line_stream.h"
#include "base/gbk_text.h"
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
    LineStream stream;
    if (!stream.Open(path)) return false;
    std::string_view line;
    for (int count = 1; stream.Next(line); ++count) {
        if (count % kLinesPerStopCheck == 0 && stop.stop_requested()) return false;
        AddLine(line);
    }
    return true;
}

void MinuteLibrary::AddLine(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view code =
        line.substr(equals - std::min<std::size_t>(equals, 8), std::min<std::size_t>(equals, 8));
    const std::size_t colon = line.rfind(':');
    if (colon == std::string_view::npos) return;
    const std::string_view minute = colon >= 5 ? line.substr(colon - 5, 5) : std::string_view{};
    // The payload lies between the double quote after the "=" and the next.
    const std::size_t quote = line.find('"', equals);
    if (quote == std::string_view::npos || line.find('"', quote + 1) == std::string_view::npos)
        return;

    // The search starts at the series that took the line before, so a stock's
    // minutes, which follow one another, all reach it; it never goes further
    // back, so a stock that lies before that one is skipped.
    const auto from = series_.begin() + std::max(cursor_ - 1, 0);
    const auto series = std::find_if(from, series_.end(),
                                     [code](const StockMinutes& s) { return s.TakesCode(code); });
    if (series == series_.end()) return;
    series->Open(code);
    cursor_ = static_cast<int>(series - series_.begin()) + 1;
    const int slot = MinuteSlotOf(minute);
    if (slot < 0) return;
    series->Store(slot, code.substr(code.size() - std::min<std::size_t>(code.size(), 6)),
                  arena_.Keep(line.substr(quote + 1)));
}

std::string MinuteLibrary::LoadedCount() const {
    const auto loaded = std::count_if(series_.begin(), series_.end(),
                                      [](const StockMinutes& s) { return !s.CodeText().empty(); });
    return Gbk("加载股票数:") + std::to_string(loaded);
}

std::string MinuteLibrary::DescribeStock(const std::string& code) const {
    // A series without a stored minute has no code text and is never meant.
    const auto series = std::find_if(series_.begin(), series_.end(), [&code](const auto& s) {
        return !s.CodeText().empty() && s.CodeText() == code;
    });
    return series == series_.end() ? Gbk("未找到该股票") : series->Describe();
}
