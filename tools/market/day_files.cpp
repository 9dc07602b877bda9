#include "tools/market/day_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/atomic_file.h"
#include "base/file_io.h"
#include "tools/market/quote_lines.h"

namespace {

constexpr const char* kFilePrefix = "股票监测列表_";
// Text is handed to the disk in pieces of about this size.
constexpr std::size_t kChunkBytes = std::size_t{4} << 20;

// A file written piece by piece beside its target and renamed over it when
// complete; dropped unless committed.
class StreamedFile {
public:
    explicit StreamedFile(const std::string& target) : target_(target) {
        std::vector<char> name(target.begin(), target.end());
        const char suffix[] = ".tmp-XXXXXX";
        name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the NUL
        fd_ = mkstemp(name.data());
        if (fd_ >= 0) temporary_ = name.data();
    }
    ~StreamedFile() {
        if (fd_ >= 0) close(fd_);
        if (!temporary_.empty()) std::remove(temporary_.c_str());
    }
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    bool Append(std::string_view text) { return fd_ >= 0 && WriteAll(fd_, text); }
    bool Commit() {
        if (fd_ < 0) return false;
        bool ok = fchmod(fd_, 0644) == 0 && fsync(fd_) == 0;
        ok = close(fd_) == 0 && ok;
        fd_ = -1;
        if (!ok) return false;
        ok = ReplaceFile(temporary_, target_);
        temporary_.clear();
        return ok;
    }

private:
    std::string target_, temporary_;
    int fd_ = -1;
};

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
    target.atClose = MomentAt(*midnight + 15 * 3600);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        target.error = "cannot create the folder " + folder;
    else
        target.path = (std::filesystem::path(folder) / name).string();
    return target;
}

}  // namespace

std::string MonitoringFileName(const std::string& date) {
    return kFilePrefix + date + "_1500.txt";
}

std::string SnapshotFileName(const std::string& date) {
    return kFilePrefix + date + ".txt";
}

std::string WriteMonitoringDay(const PriceModel& model, const std::string& folder,
                               const std::string& date) {
    const DayTarget target = TargetOf(folder, date, MonitoringFileName(date));
    if (!target.error.empty()) return target.error;
    const MarketMoment& day = target.atClose;
    StreamedFile file(target.path);
    std::string chunk;
    chunk.reserve(kChunkBytes + (std::size_t{1} << 17));
    for (const StockInfo& stock : model.Universe().Stocks()) {
        AppendMinuteLines(model, stock, day.ordinal, day.date, day.lastLabel, chunk);
        if (chunk.size() < kChunkBytes) continue;
        if (!file.Append(chunk)) return "cannot write " + target.path;
        chunk.clear();
    }
    if (!file.Append(chunk) || !file.Commit()) return "cannot write " + target.path;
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
