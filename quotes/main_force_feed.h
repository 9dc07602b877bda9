#pragma once
// The main-force feed: a worker that downloads the first pages of the data
// center's fund-flow list about every ten minutes, at most once a minute, and
// sooner when the stock hall asks; it stores each stock's figure in the stock
// directory and tells its listener at the end of every cycle. Owned and
// started by the application; the windows hear of its cycles through the
// listener's bridge to the GUI thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "base/china_time.h"
#include "quotes/trading_gate.h"

class StockDirectory;

// Implemented by the window layer, which posts the work to the GUI thread.
class MainForceListener {
public:
    virtual ~MainForceListener();
    // Called on the feed thread at the end of every cycle. downloaded is true
    // when the cycle fetched the pages (column 9 of the lists is to be filled
    // again from the directory) and false when the one-minute floor skipped
    // the download. The stock hall's refresh controls come back either way.
    virtual void MainForceCycleEnded(bool downloaded) = 0;
};

struct MainForceFeedSettings {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Root address of the data center; empty: "[FUND_FLOW_SERVICE]", read at
    // every cycle.
    std::string serviceRoot;
    int pages = 6;
    int pageSize = 500;
    std::chrono::milliseconds firstDelay{200};
    // A cycle downloads only when this much has passed since the last download.
    std::chrono::milliseconds minimumGap{std::chrono::seconds(60)};
    // The wait after a cycle, ended early by RequestMainForceRefresh.
    std::chrono::milliseconds waitInterval{std::chrono::seconds(600)};
    // The clock that the minimum gap is measured on.
    Clock clock = [] { return std::chrono::steady_clock::now(); };
    // China time, for the trading hours: outside them a cycle downloads only
    // while the pages still change (TradingGate).
    std::function<std::tm()> chinaClock = ChinaTimeNow;
};

class MainForceFeed {
public:
    // listener (may be none) is called on the feed thread and outlives the feed.
    MainForceFeed(StockDirectory& directory, MainForceFeedSettings settings = {},
                  MainForceListener* listener = nullptr);
    // Stops the thread, also in the middle of a request.
    ~MainForceFeed();
    MainForceFeed(const MainForceFeed&) = delete;
    MainForceFeed& operator=(const MainForceFeed&) = delete;

    // Starts the thread (once); it runs until Stop or destruction.
    void Start();
    // Ends the thread and waits for it; the listener is not called again.
    // Not to be called from the listener.
    void Stop();

    // Asks for a cycle now; it downloads unless the last download is less than
    // the minimum gap ago. Any thread.
    void RequestMainForceRefresh();

private:
    void Run(std::stop_token stop);
    void Download(const std::stop_token& stop);

    StockDirectory& directory_;
    const MainForceFeedSettings settings_;
    std::atomic<bool> refresh_ = false;
    TradingGate gate_;
    std::mutex wakeLock_;
    std::condition_variable_any wake_;
    MainForceListener* const listener_;
    std::jthread thread_;
};
