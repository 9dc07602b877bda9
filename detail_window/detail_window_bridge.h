#pragma once
// How the quote manager's poll thread and the window's worker reach a detail
// window: they copy what they have and post it to the window's thread; the
// window drops what was made for an earlier key (an older generation), and a
// closed window gets nothing, as it is the context of every post.
#include <atomic>

#include "detail_window/detail_worker.h"
#include "quotes/quote_manager.h"

class StockDetailWindow;

// Attached to the quote manager with Follow; called with the manager's lock
// held, so it copies and posts and never calls back into the manager.
class DetailSeriesBridge : public DetailWindowListener {
public:
    explicit DetailSeriesBridge(StockDetailWindow* window) : window_(window) {}
    // Set after Detach and before Follow, so a copy from the earlier code
    // never carries the new generation.
    void SetGeneration(int generation) { generation_.store(generation); }
    void UpdateFromSeries(const MinuteSeries& series, int flag) override;

private:
    StockDetailWindow* window_;
    std::atomic<int> generation_ = 0;
};

// One per worker, made with the generation the worker was started for.
class DetailWorkerBridge : public DetailWorkerListener {
public:
    DetailWorkerBridge(StockDetailWindow* window, int generation)
        : window_(window), generation_(generation) {}
    void HistoryDownloaded(const MinuteSeries& history, DataSource source) override;
    void MoneyFlowRead(const MoneyFlow& flow, DataSource source) override;
    void MoneyFlowUnavailable() override;

private:
    StockDetailWindow* window_;
    const int generation_;
};
