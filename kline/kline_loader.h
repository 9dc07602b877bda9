#pragma once
// The worker that loads the bars of one chart: the bars kept on disk first,
// at once, then the same brought up to date from the public services
// (KlineHistory). One loader serves one request; a chart that changes its
// period or adjustment starts a new one.
//
// Threads: Start and Stop on the owner's thread; the listener is called on
// the loader's thread, and never again once Stop has returned. Stop ends a
// request in flight and a wait for a service's turn at once.
#include <string>
#include <thread>
#include <vector>

#include "kline/kline_history.h"

struct KlineRequest {
    std::string code;
    KlinePeriod period = KlinePeriod::Day;
    PriceAdjust adjust = PriceAdjust::Forward;
    bool operator==(const KlineRequest&) const = default;
};

class KlineLoaderListener {
public:
    virtual ~KlineLoaderListener();
    // The bars kept on disk; not called when none are kept.
    virtual void CachedBarsRead(const KlineRequest& request, const std::vector<KlineBar>& bars) = 0;
    // What the services made of it (the kept bars again when nothing came);
    // called once, last, unless the loader was stopped.
    virtual void BarsUpdated(const KlineRequest& request, const KlineUpdate& update) = 0;
};

struct KlineLoaderSettings {
    KlineHistorySettings history;
};

class KlineLoader {
public:
    explicit KlineLoader(KlineLoaderListener& listener, KlineLoaderSettings settings = {});
    ~KlineLoader();
    KlineLoader(const KlineLoader&) = delete;
    KlineLoader& operator=(const KlineLoader&) = delete;

    // Starts the thread for request (once).
    void Start(const KlineRequest& request);
    void Stop();

private:
    void Run(const std::stop_token& stop, const KlineRequest& request);

    KlineLoaderListener& listener_;
    const KlineLoaderSettings settings_;
    std::jthread thread_;
};
