// The market simulator: start-up, the stock hall's pass of 27 requests of 200
// codes (in process and over loopback) and the fund-flow list.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include "tests/support/market_process.h"
#include "tools/market/fund_flow_list.h"
#include "tools/market/quote_lines.h"

namespace {

// One moment for the in-process and the loopback pass, so that both ask about the same market
// minute.
constexpr const char* kTime = "2026-12-16 14:30:00";

// The codes of the whole market in requests of 200, as the stock hall asks.
std::vector<std::string> HallRequests(const StockUniverse& universe) {
    std::vector<std::string> requests;
    const auto& stocks = universe.Stocks();
    // Steps by 200 and cuts the last request short: 450 stocks would give requests of 200, 200 and
    // 50 codes. The min keeps j inside the list.
    for (std::size_t i = 0; i < stocks.size(); i += 200) {
        std::string codes;
        for (std::size_t j = i; j < std::min(stocks.size(), i + 200); ++j)
            codes += (j == i ? "" : ",") + stocks[j].code;
        requests.push_back(codes);
    }
    return requests;
}

void BM_MarketStart(benchmark::State& state) {
    for (auto _ : state) {
        // Both objects are built inside the loop, since building them is what is measured. The
        // model takes the universe and is declared after it, so it is destroyed first.
        const StockUniverse universe(1);
        const PriceModel model(universe);
        benchmark::DoNotOptimize(universe.Stocks().data());
    }
}
BENCHMARK(BM_MarketStart)->Unit(benchmark::kMillisecond);

// cold: a new model each pass, so every stock's walk is computed afresh.
void BM_HallPassInProcess(benchmark::State& state) {
    const StockUniverse universe(1);
    const auto requests = HallRequests(universe);
    const MarketMoment moment = MomentAt(*ParseMarketTime(kTime));
    // Held by pointer so that a cold pass can replace it while the universe and the requests stay.
    auto model = std::make_unique<PriceModel>(universe);
    for (auto _ : state) {
        // Argument 0 is the cold run, shown as warm:0. Argument 1 keeps one model for all passes,
        // so only its first pass meets stocks not yet computed. In the cold run, building the
        // model is part of the time.
        if (state.range(0) == 0) model = std::make_unique<PriceModel>(universe);
        std::size_t bytes = 0;
        for (const std::string& codes : requests)
            bytes += QuoteListAnswer(*model, moment, codes).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["requests"] = static_cast<double>(requests.size());
}
BENCHMARK(BM_HallPassInProcess)->Arg(0)->Arg(1)->ArgNames({"warm"})->Unit(benchmark::kMillisecond);

void BM_HallPassOverLoopback(benchmark::State& state) {
    const StockUniverse universe(1);
    const auto requests = HallRequests(universe);
    // Seed 1 matches StockUniverse(1) above, from which the requested codes are taken; change the
    // two together.
    MarketProcess market({"--seed", "1", "--time", kTime});
    httplib::Client client("127.0.0.1", market.Port());
    const httplib::Headers referer{{"Referer", "https://finance.sina.com.cn/"}};
    for (auto _ : state) {
        std::size_t bytes = 0;
        // The requests go one after another through one client, so the time is the sum of 27 round
        // trips, not that of a parallel fetch.
        for (const std::string& codes : requests) {
            auto result = client.Get(("/list=" + codes).c_str(), referer);
            // A failed request gives an empty result, which must be tested before its body is
            // read. It counts as 0 bytes and the pass goes on.
            bytes += result ? result->body.size() : 0;
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["requests"] = static_cast<double>(requests.size());
}
BENCHMARK(BM_HallPassOverLoopback)->Unit(benchmark::kMillisecond);

void BM_FundFlowFirstPage(benchmark::State& state) {
    const StockUniverse universe(1);
    // Kept across the passes, unlike the list, so only the first pass finds the model unused.
    const PriceModel model(universe);
    const MarketMoment moment = MomentAt(*ParseMarketTime(kTime));
    FundFlowRequest request;
    request.pageSize = 500;
    for (auto _ : state) {
        FundFlowList list(model);  // the records of a new market minute
        benchmark::DoNotOptimize(list.Answer(moment, request).size());
    }
}
BENCHMARK(BM_FundFlowFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace
