#pragma once
// The bars of a code for a chart: what the disk cache keeps, brought up to
// date from the public services. A cache that is fresh (written after the
// latest close) asks nothing; otherwise only the tail since the last kept bars
// is asked for, from the first service that gives it, and joined to the kept
// bars. When the tail's bars that overlap the kept ones disagree (adjusted
// prices moved with a new dividend), or nothing is kept, the whole history
// is asked for instead. Every request waits its service's turn at the shared
// gate; a resting service is passed over for the next one.
//
// Threads: one KlineHistory serves one thread (a worker's); the stop token
// ends a request in flight and a wait at once. Caches of the same file
// written from two threads leave one of them whole.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "common/service_gate.h"
#include "kline/kline_cache.h"
#include "kline/kline_sources.h"

struct KlineHistorySettings {
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Waits that long unless stop is requested; false when it was.
    using Wait = std::function<bool(const std::stop_token& stop, std::chrono::milliseconds)>;

    // Unset: the service settings, read when the history is made.
    std::optional<KlineRoots> roots;
    // Shared with the other public services; none: the process's gate.
    std::shared_ptr<ServiceGate> gate;
    std::string cacheFolder = "data/kline";
    // The longest one request may take.
    std::chrono::milliseconds requestDeadline{std::chrono::seconds(20)};
    // Tells whether the cache is fresh and stamps what is written.
    Clock clock = [] { return std::chrono::system_clock::now(); };
    // None: waits on the stop token.
    Wait wait;
};

enum class KlineOutcome {
    Fresh,     // the cache was up to date: nothing was asked
    Answered,  // a service gave bars: the cache is written
    NoData,    // the services that answered know no bars of the code
    NoSource,  // no service answered (or none is set): the cache stays as it was
    Stopped,
};

struct KlineUpdate {
    KlineOutcome outcome = KlineOutcome::NoSource;
    // The bars of the period asked, oldest first: from the cache when nothing new came.
    std::vector<KlineBar> bars;
    std::optional<KlineSource> source;  // the service that answered
};

class KlineHistory {
public:
    KlineHistory(KlineHistorySettings settings, std::stop_token stop);

    // The bars kept for the period (120-minute bars are made from the kept
    // 60-minute ones).
    std::vector<KlineBar> Cached(const std::string& code, KlinePeriod period,
                                 PriceAdjust adjust) const;
    // The kept bars brought up to date, as above.
    KlineUpdate Update(const std::string& code, KlinePeriod period, PriceAdjust adjust);

private:
    struct Asked {
        std::optional<ServiceAnswer> verdict;  // none: not asked (resting, stopped)
        std::vector<KlineBar> bars;
    };
    Asked Ask(KlineSource source, const std::string& code, KlinePeriod period, PriceAdjust adjust,
              const std::string& since);
    bool IsFresh(const CachedBars& cached) const;
    std::string NowText() const;

    KlineHistorySettings settings_;
    const KlineRoots roots_;
    const std::shared_ptr<ServiceGate> gate_;
    const KlineCache cache_;
    const std::stop_token stop_;
};

// The last n daily bars of code (unadjusted: the volumes and prices as
// traded), oldest first, from the cache, asking for the tail when it is not
// fresh; today's bar is among them once a service has it. Fewer when the
// stock has fewer, none when nothing is kept and no service answers. Blocks:
// call it on a worker's thread.
std::vector<KlineBar> LastDailyBars(const std::string& code, int n, std::stop_token stop = {},
                                    KlineHistorySettings settings = {});
