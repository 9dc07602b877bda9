#pragma once
// The worker of one detail window: the day's minute history once, then the
// money-flow page every 35 seconds, until it is stopped. The addresses come
// from the templates "[GP_DATA]" and "[GP_MONEY_DATA]" of the settings page
// data/main.htm, read once when the worker starts.
//
// Threads: Start and Stop on the owner's thread; the listener is called on
// the worker's thread, and never again once Stop has returned. Stop ends a
// request in flight and the wait at once.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "detail_window/money_flow.h"
#include "quotes/minute_series.h"

class DetailWorkerListener {
public:
    virtual ~DetailWorkerListener();
    // The history answer read into slots (see ParseMinuteHistory); not called
    // when the answer was empty.
    virtual void HistoryDownloaded(const MinuteSeries& history) = 0;
    // The money flow after each page read; figures the page lacks keep their
    // values from the page before (0 at first).
    virtual void MoneyFlowRead(const MoneyFlow& flow) = 0;
};

struct DetailWorkerSettings {
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    std::chrono::milliseconds moneyFlowPeriod{std::chrono::seconds(35)};
    // The address templates; unset: read from data/main.htm. An empty
    // template asks for nothing.
    std::optional<std::string> historyTemplate;
    std::optional<std::string> moneyFlowTemplate;
    // The time that "***TM***" gives, in minutes since 1970.
    Clock clock = [] { return std::chrono::system_clock::now(); };
};

class DetailWorker {
public:
    explicit DetailWorker(DetailWorkerListener& listener, DetailWorkerSettings settings = {});
    ~DetailWorker();
    DetailWorker(const DetailWorker&) = delete;
    DetailWorker& operator=(const DetailWorker&) = delete;

    // Starts the thread for code (once).
    void Start(const std::string& code);
    void Stop();

private:
    void Run(const std::stop_token& stop, const std::string& code);
    void DownloadHistory(const std::stop_token& stop, const std::string& pattern,
                         const std::string& code);
    void ReadMoneyFlow(const std::stop_token& stop, const std::string& pattern,
                       const std::string& code, MoneyFlow& flow);

    DetailWorkerListener& listener_;
    const DetailWorkerSettings settings_;
    std::mutex waitLock_;
    std::condition_variable_any wait_;
    std::jthread thread_;
};
