#pragma once
// One load of monitoring files into minute libraries, a library per day, on a
// thread of its own (the analysis dialog's 加载当前时间所有股票数据 over a
// day or a range of days, and the main window's loads into today's and
// yesterday's library). The new libraries are built aside and put in place
// when every file is read; a stopped load leaves the previous ones where they
// were. Whoever starts a loader owns it; a press while its load runs starts
// nothing (Loading).
//
// Threads: the constructor, Start, Stop and Loading on the owner's thread
// (the GUI thread); the listener is called on the loader's thread.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class SharedMinuteLibrary;
class StockDirectory;

class MinuteLoadListener {
public:
    virtual ~MinuteLoadListener() = default;
    // Before each file is read, with its path.
    virtual void MinuteFileStarted(const std::string& /*path*/) {}
    // A day's library is read; loadedCount is its LoadedCount().
    virtual void MinuteDayLoaded(const std::string& /*date*/, const std::string& /*loadedCount*/) {}
    // The new libraries are in place.
    virtual void MinuteLoadEnded() {}
};

// A day to read: its files are pathPrefix + anything + ".txt" or ".txt.zst",
// in name order (MonitoringPathPrefix, MinuteSavePathPrefix).
struct MinuteLoadDay {
    std::string date;  // YYYYMMDD
    std::string pathPrefix;
};

struct MinuteLoadSettings {
    // In date order. A day of a range that has no files is left out; a
    // single day gives its library all the same.
    std::vector<MinuteLoadDay> days;
    // Runs on the loader's thread before the files are looked for: the
    // recorder writes the day asked for from its journal.
    std::function<void()> prepare;
};

class MinuteLibraryLoader {
public:
    // directory, target and listener outlive the loader.
    MinuteLibraryLoader(const StockDirectory& directory, SharedMinuteLibrary& target,
                        MinuteLoadSettings settings, MinuteLoadListener* listener);
    ~MinuteLibraryLoader();
    MinuteLibraryLoader(const MinuteLibraryLoader&) = delete;
    MinuteLibraryLoader& operator=(const MinuteLibraryLoader&) = delete;

    // Starts the load (once). The new libraries take their series from the
    // directory here, on the calling thread, so the loader's thread never
    // reads the directory.
    void Start();
    // Ends the load at its next file or within a few thousand lines and
    // waits for the thread; the target keeps its libraries and the listener
    // hears nothing more.
    void Stop();
    // Started and not yet ended.
    bool Loading() const { return loading_.load(); }

private:
    const StockDirectory& directory_;
    SharedMinuteLibrary& target_;
    const MinuteLoadSettings settings_;
    MinuteLoadListener* const listener_;
    std::atomic<bool> loading_ = false;
    std::jthread thread_;
};
