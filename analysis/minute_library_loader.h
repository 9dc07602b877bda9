#pragma once
// One load of a day's monitoring files into a minute library, on a thread of
// its own (the analysis dialog's 加载当前时间所有股票数据 and the main
// window's loads into today's and yesterday's library). The new library is
// built aside and put in place when every file is read; a stopped load
// leaves the previous library where it was. Whoever starts a loader owns it;
// a press while its load runs starts nothing (Loading).
//
// Threads: the constructor, Start, Stop and Loading on the owner's thread
// (the GUI thread); the listener is called on the loader's thread.
#include <atomic>
#include <string>
#include <thread>

class SharedMinuteLibrary;
class StockDirectory;

class MinuteLoadListener {
public:
    virtual ~MinuteLoadListener() = default;
    // Before each file is read, with its path.
    virtual void MinuteFileStarted(const std::string& /*path*/) {}
    // The new library is in place; loadedCount is its LoadedCount().
    virtual void MinuteLoadEnded(const std::string& /*loadedCount*/) {}
};

struct MinuteLoadSettings {
    // The files read are pathPrefix + anything + ".txt", in name order
    // (MonitoringPathPrefix, MinuteSavePathPrefix).
    std::string pathPrefix;
};

class MinuteLibraryLoader {
public:
    // directory, target and listener outlive the loader.
    MinuteLibraryLoader(const StockDirectory& directory, SharedMinuteLibrary& target,
                        MinuteLoadSettings settings, MinuteLoadListener* listener);
    ~MinuteLibraryLoader();
    MinuteLibraryLoader(const MinuteLibraryLoader&) = delete;
    MinuteLibraryLoader& operator=(const MinuteLibraryLoader&) = delete;

    // Starts the load (once). The new library takes its series from the
    // directory here, on the calling thread, so the loader's thread never
    // reads the directory.
    void Start();
    // Ends the load at its next file or within a few thousand lines and
    // waits for the thread; the target keeps its library and the listener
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
