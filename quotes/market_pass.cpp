/*
 * Cuts a list of codes into batches, builds one address for each and has ParallelFetcher load
 * them, bringing every answer into the first service's form before a callback gets it.
 * RunMarketPass does this on the calling thread; MarketPass runs it on its own thread and forwards
 * batches and the end to the listener under the pass number.
 */
#include "quotes/market_pass.h"

#include <algorithm>

#include "base/gbk_text.h"
#include "common/parallel_fetcher.h"
#include "quotes/quote_list_request.h"
#include "quotes/stock_code.h"
#include "quotes/stock_directory.h"

MarketPassSettings MarketPassSettingsFor(const QuoteService& service) {
    MarketPassSettings settings;
    settings.source = service.source;
    settings.serviceRoot = service.root;
    settings.referer = service.referer;
    return settings;
}

MarketPassSettings DefaultMarketPassSettings() {
    return MarketPassSettingsFor(QuoteServiceOf(QuoteSource::kSina));
}

std::vector<std::string> MarketCodes(const DirectoryContent& directory) {
    std::vector<std::string> codes;
    codes.reserve(static_cast<std::size_t>(directory.Count()));
    for (int i = 0; i < directory.Count(); ++i) {
        // Lower-cased before the test, so "SH600000" is kept as "sh600000".
        std::string code = GbkAsciiLower(directory.EntryAt(i).code);
        if (IsWellFormedStockCode(code)) codes.push_back(std::move(code));
    }
    return codes;
}

bool RunMarketPass(const std::vector<std::string>& codes, const MarketPassSettings& settings,
                   std::stop_token stop, const std::function<bool(MarketBatch&)>& onBatch) {
    const QuoteService service{settings.source, settings.serviceRoot, settings.referer};
    // At least 1, because the loop below advances by size and would not end on 0. With size 200,
    // 450 codes make batches of 200, 200 and 50.
    const std::size_t size =
        std::min(static_cast<std::size_t>(std::max(1, settings.batchSize)), service.MaxCodes());
    // The spans point into codes, so the caller's vector has to stay unchanged until the pass
    // ends; MarketPass::Start sees to that by moving the list into the thread's lambda.
    std::vector<std::span<const std::string>> batches;
    std::vector<std::string> urls;
    for (std::size_t first = 0; first < codes.size(); first += size) {
        const std::span<const std::string> batch(codes.data() + first,
                                                 std::min(size, codes.size() - first));
        batches.push_back(batch);
        urls.push_back(service.Request({batch.begin(), batch.end()}));
    }
    ParallelFetcher fetcher(stop, settings.inFlight);
    fetcher.SetReferer(settings.referer);
    fetcher.SetMaxTextSize(QuoteAnswerBound(size));
    fetcher.SetDeadline(settings.requestDeadline);
    // One object serves all batches and is refilled for each answer, so a callback has to copy or
    // take what it wants to keep.
    MarketBatch batch;
    batch.count = batches.size();
    return fetcher.FetchAll(urls, [&](std::size_t index, int result, std::string& answer) {
        if (stop.stop_requested()) return false;
        batch.index = index;
        batch.codes = batches[index];
        batch.answered = result == HttpDownloader::kDone;
        batch.figures.clear();
        batch.answer = InFirstServiceForm(service.source, std::move(answer), &batch.figures);
        return onBatch(batch);
    });
}

MarketPass::MarketPass(MarketPassSettings settings, MarketPassListener& listener)
    : settings_(std::move(settings)), listener_(listener) {}

MarketPass::~MarketPass() {
    Stop();
}

void MarketPass::Start(int pass, std::vector<std::string> codes) {
    // Needed although assigning to thread_ would also stop the old thread: the new one is already
    // running by then, and two passes could call the listener at once.
    Stop();
    thread_ = std::jthread([this, pass, codes = std::move(codes)](std::stop_token stop) {
        const bool finished = RunMarketPass(codes, settings_, stop, [&](MarketBatch& batch) {
            return listener_.MarketBatchArrived(pass, batch);
        });
        // The stop is asked for again because it can come after the last batch was handed over.
        if (finished && !stop.stop_requested()) listener_.MarketPassEnded(pass);
    });
}

void MarketPass::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}
