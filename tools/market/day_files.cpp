/*
 * Writes a finished trading day to disk as quote lines, either each minute of the chosen stocks or
 * one closing quote per stock. Both writers first turn the date and folder into a DayTarget and
 * stop with its message when that fails. The minute file is streamed in chunks to a plain or a
 * compressed output, while the snapshot is built whole in memory. Errors come back as text.
 */
#include "tools/market/day_files.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/atomic_file.h"
#include "common/compressed_lines_file.h"
#include "tools/market/quote_lines.h"

namespace {

constexpr const char* kFilePrefix = "股票监测列表_";
// Text is handed to the disk in pieces of about this size.
constexpr std::size_t kChunkBytes = std::size_t{4} << 20;

// Where a day's file goes and how the market stood at that day's close.
struct DayTarget {
    MarketMoment atClose;
    std::string path;
    std::string error;  // set when the date or the folder is unusable
};

DayTarget TargetOf(const std::string& folder, const std::string& date, const std::string& name) {
    DayTarget target;
    const auto midnight = ParseCompactDate(date);
    if (!midnight) {
        target.error = "bad date (YYYYMMDD): " + date;
        return target;
    }
    // 15:00 of the day, in seconds after midnight, so the moment covers the whole session.
    target.atClose = MomentAt(*midnight + 15 * 3600);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The check of the folder itself decides, not the result of creating it, so a folder that
    // already exists is fine.
    if (!std::filesystem::is_directory(folder, error))
        target.error = "cannot create the folder " + folder;
    else
        target.path = (std::filesystem::path(folder) / name).string();
    return target;
}

}  // namespace

std::string SnapshotFileName(const std::string& date) {
    return kFilePrefix + date + ".txt";
}

std::string WriteMonitoringDay(const PriceModel& model, const std::string& folder,
                               const std::string& date, bool compressed,
                               const std::vector<std::string>& codes) {
    // The file is named for the date asked for, while its lines carry the market's day: for a
    // Saturday the lines are Friday's.
    const DayTarget target =
        TargetOf(folder, date, MonitoringFileName(date) + (compressed ? kCompressedSuffix : ""));
    if (!target.error.empty()) return target.error;
    const MarketMoment& day = target.atClose;
    // Exactly one of these two is set, and the later steps choose by whether plain is.
    std::unique_ptr<AtomicFileStream> plain;
    std::unique_ptr<CompressedLinesFile> packed;
    if (compressed)
        packed = std::make_unique<CompressedLinesFile>(target.path);
    else
        plain = std::make_unique<AtomicFileStream>(target.path);
    // The chunks hold whole lines, each ended by LF.
    const auto write = [&](std::string_view text) {
        if (plain) return plain->Append(text);
        // The compressed file takes single lines without their LF. For "a\nb\n" it gets "a" and
        // "b", and the loop then stops at the end without adding an empty line.
        for (std::size_t begin = 0; begin < text.size();) {
            const std::size_t end = std::min(text.find('\n', begin), text.size());
            if (!packed->Add(text.substr(begin, end - begin))) return false;
            begin = end + 1;
        }
        return true;
    };
    std::string chunk;
    // The extra 128 KiB leave room for the stock that carries the chunk past its limit; a larger
    // one only makes the string grow.
    chunk.reserve(kChunkBytes + (std::size_t{1} << 17));
    // Pointers into the model's universe, which must stay in place until the loop is done. Named
    // codes replace the market's order with their own.
    std::vector<const StockInfo*> stocks;
    for (const StockInfo& stock : model.Universe().Stocks()) stocks.push_back(&stock);
    if (!codes.empty()) {
        stocks.clear();
        for (const std::string& code : codes) {
            if (const StockInfo* stock = model.Universe().Find(code)) stocks.push_back(stock);
        }
    }
    for (const StockInfo* stock : stocks) {
        AppendMinuteLines(model, *stock, day.ordinal, day.date, day.lastLabel, chunk);
        // Checked after a whole stock has been added, so a chunk ends at a line's end.
        if (chunk.size() < kChunkBytes) continue;
        if (!write(chunk)) return "cannot write " + target.path;
        chunk.clear();
    }
    // Writes what is left in the last chunk and then commits. An earlier failure returns without
    // reaching Commit.
    if (!write(chunk) || !(plain ? plain->Commit() : packed->Commit()))
        return "cannot write " + target.path;
    return {};
}

std::string WriteSnapshotDay(const PriceModel& model, const std::string& folder,
                             const std::string& date) {
    const DayTarget target = TargetOf(folder, date, SnapshotFileName(date));
    if (!target.error.empty()) return target.error;
    std::string text;
    for (const StockInfo& stock : model.Universe().Stocks())
        AppendQuoteLine(model.Quote(stock, target.atClose), text);
    if (!WriteFileAtomically(target.path, text)) return "cannot write " + target.path;
    return {};
}
