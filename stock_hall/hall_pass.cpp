#include "stock_hall/hall_pass.h"

#include <algorithm>

#include "base/gbk_text.h"
#include "base/service_settings.h"
#include "common/parallel_fetcher.h"
#include "quotes/quote_list_request.h"
#include "quotes/stock_code.h"
#include "quotes/stock_directory.h"

HallPassSettings DefaultHallPassSettings() {
    HallPassSettings settings;
    settings.serviceRoot = ServiceSetting(kQuoteServiceKey);
    settings.referer = ServiceSetting(kQuoteRefererKey);
    return settings;
}

std::vector<std::vector<std::string>> HallBatches(const StockDirectory& directory, int batchSize) {
    const std::size_t size = static_cast<std::size_t>(std::max(1, batchSize));
    std::vector<std::vector<std::string>> batches;
    for (int i = 0; i < directory.Count(); ++i) {
        std::string code = GbkAsciiLower(directory.EntryAt(i).code);
        if (!IsWellFormedStockCode(code)) continue;
        if (batches.empty() || batches.back().size() == size) batches.emplace_back();
        batches.back().push_back(std::move(code));
    }
    return batches;
}

HallPass::HallPass(const StockDirectory& directory, HallPassListener& listener)
    : directory_(directory), listener_(listener) {}

HallPass::~HallPass() {
    Stop();
}

void HallPass::Start(int pass, const HallPassSettings& settings) {
    Stop();
    thread_ = std::jthread(
        [this, pass, settings](std::stop_token stop) { Run(std::move(stop), pass, settings); });
}

void HallPass::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void HallPass::Run(std::stop_token stop, int pass, const HallPassSettings& settings) {
    std::vector<std::string> urls;
    for (const std::vector<std::string>& batch : HallBatches(directory_, settings.batchSize))
        urls.push_back(QuoteListRequest(settings.serviceRoot, batch));
    ParallelFetcher fetcher(stop, settings.inFlight);
    fetcher.SetReferer(settings.referer);
    fetcher.SetMaxTextSize(QuoteAnswerBound(static_cast<std::size_t>(settings.batchSize)));
    fetcher.SetDeadline(settings.requestDeadline);
    const bool finished = fetcher.FetchAll(urls, [&](std::size_t, int result, std::string& answer) {
        if (stop.stop_requested()) return false;
        listener_.HallBatchArrived(
            pass, result == 0 ? HallRecordsOf(answer, directory_) : std::vector<HallRecord>());
        return true;
    });
    if (finished && !stop.stop_requested()) listener_.HallPassEnded(pass);
}
