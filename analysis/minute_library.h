#pragma once
// The minute library: the quotes of every stock of the directory, minute by
// minute, read from monitoring files (quote lines, one per stock and minute,
// stocks in directory order; the files plain or compressed, see LineSource).
// It keeps each minute's figures, not its line: a whole market's day takes
// about 47 MB. One library is filled by one thread and read only when
// complete (see SharedMinuteLibrary); it has no lock of its own.
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/stock_minutes.h"

class StockDirectory;

class MinuteLibrary {
public:
    MinuteLibrary() = default;
    MinuteLibrary(const MinuteLibrary&) = delete;
    MinuteLibrary& operator=(const MinuteLibrary&) = delete;
    virtual ~MinuteLibrary();

    // One empty series per directory entry, in directory order, with the
    // entry's code in lower case; forgets the added files; ready from now on.
    void ResetWithDirectory(const StockDirectory& directory);

    // Reads a monitoring file into the series. False, and nothing read, when
    // the library is not ready or the file was added before; false too when
    // the file cannot be opened or the stop came (the library is then to be
    // dropped). Lines follow the directory: the search for a line's stock
    // never goes back past the stock of the line stored before it.
    bool AddFile(const std::string& path, std::stop_token stop = {});

    // "加载股票数:%d" (GBK): the series that hold a stored minute.
    std::string LoadedCount() const;
    // The minutes of the first series whose code text is code (see
    // StockMinutes::Describe), their lines read again from the files they came
    // from, or "未找到该股票" (GBK). A line whose file changed since shows
    // no text.
    std::string DescribeStock(const std::string& code) const;

    bool Ready() const { return ready_; }
    // One past the series that took the last line; 0 after a reset.
    int Cursor() const { return cursor_; }
    int SeriesCount() const { return static_cast<int>(series_.size()); }
    const StockMinutes& Series(int index) const {
        return series_.at(static_cast<std::size_t>(index));
    }

private:
    bool AddedBefore(const std::string& path) const;
    void AddLine(const MinuteLine& parts, std::uint32_t number);
    // The rest of the line of each labelled slot of a series, read again.
    std::vector<std::string> StoredRests(const StockMinutes& series) const;

    bool ready_ = false;
    std::vector<std::string> loadedFiles_;
    int cursor_ = 0;
    std::vector<StockMinutes> series_;
};
