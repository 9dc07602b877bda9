#pragma once
// The quote poll: a thread that asks the quote service for the codes of the
// poll list and dispatches the answer into the QuoteManager, one cycle every
// interval (sooner when Follow wakes it). A request that has not finished
// within the interval is given up, so a service that does not answer costs one
// cycle and the next starts on time. Owned by the main window, which starts it
// after the watchlist was followed and stops (and joins) it before its rows go
// away; the QuoteManager outlives it. Stopping is prompt, also in the middle
// of a request.
#include <chrono>
#include <ctime>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "base/china_time.h"
#include "quotes/quote_fetch.h"
#include "quotes/quote_service.h"
#include "quotes/trading_gate.h"

class DayFiguresBook;
class QuoteManager;
class QuoteSourceChooser;

struct QuotePollSettings {
    // The time of day for the status text (China time).
    using Clock = std::function<std::tm()>;
    // chosen (the user's setting, 15 s unless set), or the milliseconds that
    // QUOVIX_POLL_INTERVAL_MS names (at least 100), so a soak run can poll faster.
    static std::chrono::milliseconds IntervalOr(
        std::chrono::milliseconds chosen = std::chrono::seconds(15));

    // From the start of one cycle to the start of the next, ended early by a
    // wake of the QuoteManager; also the deadline of a cycle's request.
    std::chrono::milliseconds interval = IntervalOr();
    Clock clock = ChinaTimeNow;
    // The whole list is asked for only while the exchanges trade (TradingGate);
    // false asks at every cycle.
    bool tradingHoursOnly = true;
    // Which quote service to ask, told what each brought; none: the first
    // alone. Shared with the hall and the snapshot, and outlives the poll.
    QuoteSourceChooser* sources = nullptr;
    // Keeps the followed stocks' figures beyond their quotes (limit prices,
    // volume ratio, turnover), recorded before the quotes are dispatched;
    // none: not kept. Outlives the poll.
    DayFiguresBook* figures = nullptr;
};

class QuotePoll {
public:
    explicit QuotePoll(QuoteManager& quotes, QuotePollSettings settings = {});
    ~QuotePoll();
    QuotePoll(const QuotePoll&) = delete;
    QuotePoll& operator=(const QuotePoll&) = delete;

    void Start();
    void Stop();

    // One cycle on the calling thread: the status text "实时数据 HH:MM:SS tm=N"
    // (N counts cycles from 0), the wake flag cleared, the request (the
    // selected poll entry alone, else the whole list) fetched from the service
    // the chooser names (with that service's Referer, if any), within the
    // interval and the bound of a quote answer, and a non-empty answer
    // dispatched in the first service's form; when that brought nothing and
    // the chooser now names the other service, that one is asked in the same
    // cycle within half an interval. Then the cycle is reported (answered
    // when quotes were stored, with the newest time of their quotes), and
    // whether their prices are simulated (QuoteManager::ReportPriceSource).
    void RunCycle(std::stop_token stop);

private:
    void Run(std::stop_token stop);
    struct Attempt {
        FetchedQuotes fetched;
        int stored = 0;  // quotes dispatched
    };
    // Asks source for codes, records their figures, dispatches the quotes and
    // tells the chooser what they brought.
    Attempt Ask(QuoteSource source, const std::vector<std::string>& codes, std::stop_token stop,
                std::chrono::milliseconds deadline);

    QuoteManager& quotes_;
    const QuotePollSettings settings_;
    int cycle_ = 0;
    TradingGate gate_;
    std::jthread thread_;
};
