/*
 * Runs one worker thread through cycles: decide whether to download, fetch the pages into the
 * directory, tell the listener, sleep. The sleep ends by timeout, by a refresh request through
 * refresh_ and wake_, or by the stop token. The downloader gets the same token, so Stop need not
 * wait out a request.
 */
#include "quotes/main_force_feed.h"

#include <functional>
#include <utility>

#include "base/service_settings.h"
#include "common/http_downloader.h"
#include "quotes/main_force_page.h"

MainForceListener::~MainForceListener() = default;

MainForceFeed::MainForceFeed(StockDirectory& directory, MainForceFeedSettings settings,
                             MainForceListener* listener)
    : directory_(directory), settings_(std::move(settings)), listener_(listener) {}

MainForceFeed::~MainForceFeed() {
    Stop();
}

void MainForceFeed::Start() {
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
}

void MainForceFeed::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();  // wakes the waits and aborts a request in flight
    thread_.join();
}

void MainForceFeed::RequestMainForceRefresh() {
    {
        // Set under the lock, or the flag could change between the wait's test of it and its
        // falling asleep, and the notification would be lost.
        std::lock_guard lock(wakeLock_);
        refresh_ = true;
    }
    wake_.notify_all();
}

void MainForceFeed::Run(std::stop_token stop) {
    {
        std::unique_lock lock(wakeLock_);
        // The condition is constantly false, so a refresh request does not shorten the first
        // delay; a stop does.
        wake_.wait_for(lock, stop, settings_.firstDelay, [] { return false; });
    }
    bool first = true;
    std::chrono::steady_clock::time_point lastDownload;
    while (!stop.stop_requested()) {
        const auto now = settings_.clock();
        // A refresh asked for too soon after a download is dropped, not deferred.
        const bool download = (first || now - lastDownload >= settings_.minimumGap) &&
                              gate_.ShouldAsk(settings_.chinaClock());
        first = false;
        // Cleared before the download, so a refresh asked for while pages are being fetched ends
        // the next wait at once. The minimum gap, counted from the start of the download, then
        // decides about that cycle.
        refresh_ = false;
        if (download) {
            lastDownload = now;
            Download(stop);
        }
        if (stop.stop_requested()) return;
        if (listener_ != nullptr) listener_->MainForceCycleEnded(download);
        std::unique_lock lock(wakeLock_);
        wake_.wait_for(lock, stop, settings_.waitInterval, [this] { return refresh_.load(); });
    }
}

void MainForceFeed::Download(const std::stop_token& stop) {
    const std::string root =
        settings_.serviceRoot.empty() ? ServiceSetting(kFundFlowServiceKey) : settings_.serviceRoot;
    for (int page = 1; page <= settings_.pages; ++page) {
        const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(
            std::chrono::system_clock::now().time_since_epoch());
        HttpDownloader downloader(stop);
        std::string answer;
        const int result = downloader.FetchText(
            MainForcePageUrl(root, page, settings_.pageSize, minutes.count()), answer);
        // A page cut short by a stop request is not taken.
        if (stop.stop_requested()) return;
        const int stored =
            result == HttpDownloader::kDone ? ApplyMainForcePage(answer, directory_) : 0;
        // Only page 1 reports to the gate, and only when its body came whole and stored something,
        // so a failed or empty answer does not count as one.
        if (page == 1 && stored > 0 && downloader.LastBodyWhole())
            gate_.Answered(std::hash<std::string>{}(answer));
    }
}
