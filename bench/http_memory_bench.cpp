// What a body that never ends leaves behind: a worker thread (as the quote
// poll) fetches it three times to a bound, and the resident memory of the
// process is read before the first and after the last fetch, while the
// thread still lives. Reported in KiB; the time is the three transfers'.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <thread>

#include "common/http_downloader.h"
#include "tests/support/test_http_server.h"

namespace {

constexpr int kFetches = 3;

long ResidentKib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    }
    return -1;
}

void BM_EndlessAnswerToItsBound(benchmark::State& state) {
    const std::size_t bound = static_cast<std::size_t>(state.range(0)) << 20;
    TestHttpServer server;
    server.ServeEndless("/endless");
    server.Serve("/page", std::string(50000, 'x'));
    long before = 0;
    long after = 0;
    for (auto _ : state) {
        std::thread worker([&] {
            std::string page;
            HttpDownloader().FetchText(server.Url("/page"), page);
            before = ResidentKib();
            for (int i = 0; i < kFetches; ++i) {
                HttpDownloader http;
                http.SetMaxTextSize(bound);
                std::string text;
                benchmark::DoNotOptimize(http.FetchText(server.Url("/endless"), text));
            }
            after = ResidentKib();
        });
        worker.join();
    }
    state.counters["rss_before_kib"] = static_cast<double>(before);
    state.counters["rss_after_kib"] = static_cast<double>(after);
    state.counters["rss_kept_kib"] = static_cast<double>(after - before);
}
// The old bound of every text, and the bound of a page today.
BENCHMARK(BM_EndlessAnswerToItsBound)
    ->Arg(64)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
