/*
 * Runs at most one picture download at a time on a worker thread, numbering each so that its owner
 * can tell a late answer from the current one.
 */
#include "detail_window/chart_picture_download.h"

#include <utility>

#include "base/service_settings.h"
#include "common/http_downloader.h"

ChartPictureDownload::ChartPictureDownload(ChartPictureSettings settings, Done done)
    : settings_(std::move(settings)), done_(std::move(done)) {}

ChartPictureDownload::~ChartPictureDownload() {
    Stop();
}

int ChartPictureDownload::Start(ChartKind kind, const std::string& code) {
    Stop();
    const int request = ++request_;
    // Settings are read here, on the caller's thread, and the worker gets its own copies.
    const std::string service = settings_.service.value_or(ServiceSetting(kChartServiceKey));
    const std::string referer = settings_.referer.value_or(ServiceSetting(kQuoteRefererKey));
    thread_ = std::jthread([this, request, address = ChartPictureAddress(service, kind, code),
                            referer](std::stop_token stop) {
        HttpDownloader downloader(stop);
        downloader.SetReferer(referer);
        std::string bytes;
        const int result = downloader.FetchBytes(address, bytes);
        if (stop.stop_requested()) return;
        if (result != HttpDownloader::kDone) bytes.clear();
        done_(request, std::move(bytes));
    });
    return request;
}

void ChartPictureDownload::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    // Waits for a callback still running, so done must not call Start or Stop itself: the thread
    // would be joining itself.
    thread_.join();
}
