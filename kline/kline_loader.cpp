/*
 * Runs one chart request on its own thread and reports to the listener in two steps: the kept bars
 * first, then the result of KlineHistory::Update. Stop requests the end and joins, which is why no
 * callback can follow it.
 */
#include "kline/kline_loader.h"

#include <utility>

KlineLoaderListener::~KlineLoaderListener() = default;

KlineLoader::KlineLoader(KlineLoaderListener& listener, KlineLoaderSettings settings)
    : listener_(listener), settings_(std::move(settings)) {}

KlineLoader::~KlineLoader() {
    Stop();
}

void KlineLoader::Start(const KlineRequest& request) {
    if (thread_.joinable()) return;
    // The request is copied into the thread, as the caller's may be gone before Run reads it.
    thread_ = std::jthread([this, request](std::stop_token stop) { Run(stop, request); });
}

void KlineLoader::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();  // aborts a request in flight and a wait for a turn
    // Joining waits for a callback under way, so the listener must not call Stop itself.
    thread_.join();
}

void KlineLoader::Run(const std::stop_token& stop, const KlineRequest& request) {
    KlineHistory history(settings_.history, stop);
    const std::vector<KlineBar> kept = history.Cached(request.code, request.period, request.adjust);
    if (!kept.empty() && !stop.stop_requested()) listener_.CachedBarsRead(request, kept);
    const KlineUpdate update = history.Update(request.code, request.period, request.adjust);
    if (update.outcome != KlineOutcome::Stopped && !stop.stop_requested())
        listener_.BarsUpdated(request, update);
}
