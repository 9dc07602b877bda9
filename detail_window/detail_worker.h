#pragma once
// The worker of one detail window: the day's minute history once, then the
// money flow every 35 seconds, until it is stopped. The addresses come from
// the templates "[GP_DATA]" and "[GP_MONEY_DATA]" of the settings page
// data/main.htm, read once when the worker starts. Where the page names none,
// the public services take their place (PublicFetcher): their requests wait
// for their turn at a gate shared with the other windows, and after a cycle
// that no money-flow service answered the next one waits twice as long as the
// last, up to five minutes. An index's window asks them for no money flow.
//
// Threads: Start and Stop on the owner's thread; the listener is called on
// the worker's thread, and never again once Stop has returned. Stop ends a
// request in flight and the wait at once.
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "common/service_gate.h"
#include "detail_window/money_flow.h"
#include "detail_window/public_services.h"
#include "quotes/minute_series.h"

class PublicFetcher;

class DetailWorkerListener {
public:
    virtual ~DetailWorkerListener();
    // The history answer read into slots (see ParseMinuteHistory and
    // ReadTencentMinutes); not called when there was none.
    virtual void HistoryDownloaded(const MinuteSeries& history, DataSource source) = 0;
    // The money flow after each page read; figures the page lacks keep their
    // values from the page before (0 at first). From a public service, all
    // eight figures are its own.
    virtual void MoneyFlowRead(const MoneyFlow& flow, DataSource source) = 0;
    // A cycle in which no public money-flow service gave figures.
    virtual void MoneyFlowUnavailable() = 0;
};

struct DetailWorkerSettings {
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Waits that long unless stop is requested; false when it was.
    using Wait = std::function<bool(const std::stop_token& stop, std::chrono::milliseconds)>;

    std::chrono::milliseconds moneyFlowPeriod{std::chrono::seconds(35)};
    // The longest a request may take: a silent service costs one cycle,
    // never the window's next ones.
    std::chrono::milliseconds requestDeadline{std::chrono::seconds(35)};
    // The longest wait after money-flow cycles without figures in a row.
    std::chrono::milliseconds longestBackOff{std::chrono::minutes(5)};
    // The address templates; unset: read from data/main.htm. An empty
    // template leaves its part to the public services.
    std::optional<std::string> historyTemplate;
    std::optional<std::string> moneyFlowTemplate;
    // The public services' roots; unset: the service settings, read when the
    // worker starts. An empty root is not asked.
    std::optional<PublicRoots> publicRoots;
    // Shared by the windows; none: the process's gate.
    std::shared_ptr<ServiceGate> gate;
    // The time that "***TM***" gives, in minutes since 1970.
    Clock clock = [] { return std::chrono::system_clock::now(); };
    // How the worker waits; none: on its own condition, woken by Stop. Tests
    // pass one that moves their clock instead of sleeping.
    Wait wait;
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
    bool Wait(const std::stop_token& stop, std::chrono::milliseconds duration);
    void DownloadHistory(const std::stop_token& stop, const std::string& pattern,
                         const std::string& code);
    // China time of the worker's clock, for the trading hours.
    std::tm ChinaNow() const;
    // True when the page came and was read into flow.
    bool ReadMoneyFlow(const std::stop_token& stop, const std::string& pattern,
                       const std::string& code, MoneyFlow& flow);
    void PollPublicMoneyFlow(const std::stop_token& stop, PublicFetcher& fetcher,
                             const std::string& code);

    DetailWorkerListener& listener_;
    const DetailWorkerSettings settings_;
    std::mutex waitLock_;
    std::condition_variable_any wait_;
    std::jthread thread_;
};
