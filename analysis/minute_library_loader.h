#pragma once
// Loads the monitoring files of a day into a minute library on a thread of
// its own (the analysis dialog's 加载当前时间所有股票数据 and the main window's
// loads into today's and yesterday's library). The new library is built
// aside and put in place when every file is read; a stopped load leaves the
// previous library where it was.
//
// Threads: Start, Stop and Loading on the thread that owns the loader (the
// GUI thread); the listener is called on the loader's thread and must not
// call Start or Stop.
#include <atomic>
#include <string>
#include <thread>

class SharedMinuteLibrary;
class StockDirectory;

class MinuteLoadListener {
public:
    virtual ~MinuteLoadListener();
    // Before each file is read, with its path.
    virtual void MinuteFileStarted(const std::string& path) = 0;
    // The new library is in place; loadedCount is its LoadedCount().
    virtual void MinuteLoadFinished(const std::string& loadedCount) = 0;
};

struct MinuteLoadSettings {
    // The files read are pathPrefix + anything + ".txt", in name order
    // (MonitoringPathPrefix, MinuteSavePathPrefix).
    std::string pathPrefix;
};

class MinuteLibraryLoader {
public:
    MinuteLibraryLoader(SharedMinuteLibrary& target, MinuteLoadListener& listener);
    // Stops a running load.
    ~MinuteLibraryLoader();
    MinuteLibraryLoader(const MinuteLibraryLoader&) = delete;
    MinuteLibraryLoader& operator=(const MinuteLibraryLoader&) = delete;

    // Starts a load unless one is running (then false and nothing happens).
    // The new library takes its series from the directory here, on the
    // calling thread, so the loader's thread never reads the directory.
    bool Start(const StockDirectory& directory, MinuteLoadSettings settings);
    // Ends a running load at its next file or within a few thousand lines,
    // and waits for it; the target keeps its library.
    void Stop();
    bool Loading() const { return loading_.load(); }

private:
    SharedMinuteLibrary& target_;
    MinuteLoadListener& listener_;
    std::atomic<bool> loading_ = false;
    std::jthread thread_;
};
