#pragma once
// The HTTP side of qvmarket: every service on 127.0.0.1, the request log and
// the faults, on cpp-httplib. Every answer carries the simulator's mark (and,
// replaying a recorded day, the day's) and waits the options' latency first,
// without holding up other connections.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "quotes/simulated_market.h"
#include "tools/market/fault_plan.h"
#include "tools/market/fund_flow_list.h"
#include "tools/market/market_options.h"
#include "tools/market/market_view.h"
#include "tools/market/price_model.h"
#include "tools/market/request_log.h"

class ReplayDay;

class MarketServer {
public:
    // replay: a recorded day to serve instead of the model's quotes and
    // minutes (the directory is then the day's stocks), or none.
    MarketServer(const MarketOptions& options, const PriceModel& model,
                 const ReplayDay* replay = nullptr);

    // Binds 127.0.0.1 at the options' port; the port bound, or -1.
    int Bind();
    // Serves until Stop.
    void Run();
    // From any thread: releases held connections and ends Run.
    void Stop();

private:
    // What a service answers, before any fault is played on it.
    struct Answer {
        int status = 200;
        std::string contentType;
        std::string body;
    };
    using AnswerMaker = std::function<Answer(const httplib::Request&)>;

    void Route(const std::string& pattern, AnswerMaker maker);
    void Deliver(const httplib::Request& request, httplib::Response& response,
                 const AnswerMaker& maker);
    // Waits up to a duration, or until Stop; true when stopping.
    bool WaitForStop(std::chrono::milliseconds duration);

    Answer QuoteList(const httplib::Request& request) const;
    Answer TencentQuotes(const httplib::Request& request) const;
    Answer FundFlow(const httplib::Request& request);
    Answer MinuteHistory(const httplib::Request& request) const;
    Answer MoneyFlowPage(const httplib::Request& request) const;
    Answer TencentMinutes(const httplib::Request& request) const;
    Answer EastMoneyTrends(const httplib::Request& request) const;
    Answer EastMoneyFlow(const httplib::Request& request) const;
    Answer SinaFlow(const httplib::Request& request) const;
    Answer EastMoneyKlines(const httplib::Request& request) const;
    Answer TencentKlines(const httplib::Request& request) const;
    Answer SinaKlines(const httplib::Request& request) const;
    Answer Chart(const httplib::Request& request) const;
    Answer Settings(const httplib::Request& request) const;
    Answer DirectoryArchive(const httplib::Request& request) const;
    Answer Published(const httplib::Request& request) const;
    Answer ControlFault(const httplib::Request& request);

    MarketMoment Now() const { return MomentAt(clock_.Now()); }
    // The market the quote, minute and money-flow services answer from now.
    std::unique_ptr<MarketView> View() const;
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    const MarketOptions& options_;
    const PriceModel& model_;
    const ReplayDay* const replay_;
    MarketClock clock_;
    std::string directory_;         // gpid.dat of the market
    std::string directoryArchive_;  // the same, ZIP-packed
    httplib::Server server_;
    int port_ = -1;
    FundFlowList fundFlow_;
    FaultPlan faults_;
    RequestLog log_;
    std::mutex stopLock_;
    std::condition_variable stopSignal_;
    std::atomic<bool> stopping_{false};
};
