#pragma once
// The quote poll: a thread that asks the quote service for the codes of the
// poll list and dispatches the answer into the QuoteManager, then sleeps for
// the interval or until Follow wakes it. Owned by the main window: started
// after the watchlist was followed, stopped (and joined) before the window's
// listeners go away; the QuoteManager outlives it. Stopping is prompt, also
// in the middle of a request.
#include <chrono>
#include <ctime>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

class QuoteManager;

class QuotePoll {
public:
    // The local time of day, for the status text.
    using LocalClock = std::function<std::tm()>;
    static std::tm LocalNow();

    explicit QuotePoll(QuoteManager& quotes, LocalClock clock = LocalNow);
    ~QuotePoll();
    QuotePoll(const QuotePoll&) = delete;
    QuotePoll& operator=(const QuotePoll&) = delete;

    // The sleep between cycles (15 s); set before Start.
    void SetInterval(std::chrono::milliseconds interval) { interval_ = interval; }

    void Start();
    void Stop();

    // One cycle on the calling thread: the status text "实时数据 HH:MM:SS tm=N"
    // (N counts cycles from 0), the wake flag cleared, the request (the
    // selected poll entry alone, else the whole list) fetched with the service's
    // Referer, and a non-empty answer dispatched.
    void RunCycle(std::stop_token stop);

private:
    void Run(std::stop_token stop);

    QuoteManager& quotes_;
    LocalClock clock_;
    std::chrono::milliseconds interval_{std::chrono::seconds(15)};
    int cycle_ = 0;
    std::jthread thread_;
};
