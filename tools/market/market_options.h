#pragma once
// The command line of qvmarket.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/market/fault_plan.h"
#include "tools/market/market_scene.h"
#include "tools/market/market_time.h"
#include "tools/market/update_page.h"

struct MarketOptions {
    int port = 0;  // 0: a free one
    std::uint64_t seed = 1;
    std::optional<LocalSeconds> time;  // start of the market's clock; local time when absent
    double speed = 0;                  // > 0: the clock runs this many times faster
    bool requireReferer = false;
    bool utf8MoneyFlow = false;
    std::vector<PublishedFile> published;
    std::string logPath;
    std::optional<FaultKind> fault;
    std::string faultPath;  // the fault only on requests whose path begins with it ("/q=")
    std::chrono::milliseconds latency{0};  // every answer waits this long before it is sent
    std::vector<MarketScene> scenes;       // made to happen each trading day
    std::string writeDirectory;            // write gpid.dat there and exit
    // Write a day's monitoring file or snapshot into a folder and exit.
    struct DayFiles {
        std::string folder, date;  // date as YYYYMMDD
    };
    std::optional<DayFiles> writeMonitoring, writeSnapshot;
    bool compressMonitoring = false;  // the monitoring file packed and zstd-compressed
    // The monitoring file of the stocks of this gpid.dat, in its order, rather
    // than of the whole market.
    std::string monitoringDirectory;
    // A recorded day to serve (a monitoring file, plain or compressed); the
    // clock then starts at its first minute unless --time says otherwise, and
    // runs at --speed or in real time.
    std::string replay;
    bool help = false;
};

// Options as "--name value" or "--name=value" (two-value options: "--name A B"
// or "--name=A B"). Returns "" or the error.
std::string ParseMarketOptions(const std::vector<std::string>& arguments, MarketOptions& options);
MarketClock ClockOf(const MarketOptions& options);
// True when the options ask for files rather than a server.
bool WritesFiles(const MarketOptions& options);
const char* MarketUsage();
