#include "detail_window/detail_worker.h"

#include <utility>

#include "base/section_file.h"
#include "common/http_downloader.h"
#include "detail_window/detail_addresses.h"
#include "detail_window/minute_history.h"

DetailWorkerListener::~DetailWorkerListener() = default;

DetailWorker::DetailWorker(DetailWorkerListener& listener, DetailWorkerSettings settings)
    : listener_(listener), settings_(std::move(settings)) {}

DetailWorker::~DetailWorker() {
    Stop();
}

void DetailWorker::Start(const std::string& code) {
    if (thread_.joinable()) return;
    thread_ = std::jthread([this, code](std::stop_token stop) { Run(stop, code); });
}

void DetailWorker::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();  // wakes the wait and aborts a request in flight
    thread_.join();
}

void DetailWorker::Run(const std::stop_token& stop, const std::string& code) {
    std::string history = settings_.historyTemplate.value_or("");
    std::string moneyFlow = settings_.moneyFlowTemplate.value_or("");
    if (!settings_.historyTemplate || !settings_.moneyFlowTemplate) {
        SectionFile page;
        page.Load("data/main.htm");
        if (!settings_.historyTemplate) history = page.GetValue("[GP_DATA]");
        if (!settings_.moneyFlowTemplate) moneyFlow = page.GetValue("[GP_MONEY_DATA]");
    }
    DownloadHistory(stop, history, code);
    MoneyFlow flow{};
    while (!stop.stop_requested()) {
        ReadMoneyFlow(stop, moneyFlow, code, flow);
        std::unique_lock lock(waitLock_);
        wait_.wait_for(lock, stop, settings_.moneyFlowPeriod, [] { return false; });
    }
}

void DetailWorker::DownloadHistory(const std::stop_token& stop, const std::string& pattern,
                                   const std::string& code) {
    if (pattern.empty()) return;
    HttpDownloader downloader(stop);
    std::string answer;
    downloader.FetchText(MinuteHistoryAddress(pattern, code), answer);
    // An answer cut short by a stop request is not taken.
    if (stop.stop_requested() || answer.empty()) return;
    listener_.HistoryDownloaded(ParseMinuteHistory(answer));
}

void DetailWorker::ReadMoneyFlow(const std::stop_token& stop, const std::string& pattern,
                                 const std::string& code, MoneyFlow& flow) {
    if (pattern.empty()) return;
    const auto minutes =
        std::chrono::duration_cast<std::chrono::minutes>(settings_.clock().time_since_epoch());
    HttpDownloader downloader(stop);
    std::string page;
    downloader.FetchText(MoneyFlowAddress(pattern, code, minutes.count()), page);
    if (stop.stop_requested() || page.empty()) return;
    ReadMoneyFlowPage(std::move(page), flow);
    listener_.MoneyFlowRead(flow);
}
