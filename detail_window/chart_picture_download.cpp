#include "detail_window/chart_picture_download.h"

#include <utility>

#include "base/service_settings.h"
#include "common/http_downloader.h"

ChartPictureDownload::~ChartPictureDownload() {
    Stop();
}

void ChartPictureDownload::Start(ChartKind kind, const std::string& code, Done done) {
    Stop();
    thread_ = std::jthread([kind, code, done = std::move(done)](std::stop_token stop) {
        HttpDownloader downloader(stop);
        downloader.SetReferer(ServiceSetting(kQuoteRefererKey));
        std::string bytes;
        const int result = downloader.FetchBytes(
            ChartPictureAddress(ServiceSetting(kChartServiceKey), kind, code), bytes);
        if (stop.stop_requested()) return;
        if (result != HttpDownloader::kDone) bytes.clear();
        done(std::move(bytes));
    });
}

void ChartPictureDownload::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}
