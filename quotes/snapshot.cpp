/*
 * Fetches quotes for a list of codes in batches and writes the joined answers to one dated file.
 * SnapshotWorker copies codes and settings on the caller's thread, then runs TakeSnapshot on its
 * own, where the listener is called too. TakeSnapshot gathers everything in memory and writes once
 * at the end. A batch without an answer is counted and passed over, so a finished run can still
 * have gaps.
 */
#include "quotes/snapshot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/atomic_file.h"
#include "base/china_time.h"
#include "base/program_paths.h"
#include "common/http_downloader.h"
#include "quotes/market_pass.h"
#include "quotes/quote_fetch.h"
#include "quotes/quote_source_chooser.h"
#include "quotes/stock_directory.h"
#include "quotes/stock_quote.h"

// The service is fixed here for the whole run: a later change of the chooser's current source does
// not reach settings already made.
SnapshotSettings DefaultSnapshotSettings(QuoteSourceChooser* sources) {
    SnapshotSettings settings;
    settings.folder = GetProgramFolder();
    settings.date = ChinaDateToday();
    const QuoteService service =
        QuoteServiceOf(sources != nullptr ? sources->Current() : QuoteSource::kSina);
    settings.source = service.source;
    settings.serviceRoot = service.root;
    settings.referer = service.referer;
    settings.sources = sources;
    return settings;
}

std::string SnapshotPath(const std::string& folder, const std::string& date) {
    return folder + "gpdata2/股票监测列表_" + date + ".txt";
}

std::string SnapshotResult::Message() const {
    switch (status) {
        case kDone:
            return "获取完成";
        case kCannotWrite:
            return "gpdata2目录建立文件出错";
        case kStopped:
            break;
    }
    return {};
}

std::vector<std::string> SnapshotCodes(const StockDirectory& directory) {
    return MarketCodes(*directory.Content());
}

SnapshotResult TakeSnapshot(const std::vector<std::string>& codes, const SnapshotSettings& settings,
                            SnapshotListener* listener, std::stop_token stop) {
    SnapshotResult result;
    const std::string folder = settings.folder + "gpdata2/";
    // The outcome is not looked at here, since the access check below also fails when the folder
    // does not exist.
    MakePath(folder);
    // Checked before the first request, so a folder that cannot take the file
    // costs no hundred requests.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        result.status = SnapshotResult::kCannotWrite;
        return result;
    }
    // A batch size of 0 would divide by zero below and keep the loop from advancing.
    const int batchSize = std::max(1, settings.batchSize);
    const int count = static_cast<int>(codes.size());
    // Rounds up: 101 codes in batches of 50 give (101 + 49) / 50 = 3 requests, the last with one
    // code.
    const int total = (count + batchSize - 1) / batchSize;
    const QuoteService service{settings.source, settings.serviceRoot, settings.referer};
    HttpDownloader downloader(stop);
    std::string content;
    std::vector<std::string> batch;
    for (int first = 0; first < count; first += batchSize) {
        if (stop.stop_requested()) break;
        batch.assign(codes.begin() + first, codes.begin() + std::min(count, first + batchSize));
        FetchedQuotes fetched = FetchQuotes(downloader, service, batch, {});
        // Asked again after the request, so that one cut short by a stop counts neither as made
        // nor as failed.
        if (stop.stop_requested()) break;
        ++result.requests;
        if (fetched.answered)
            content += fetched.lines;
        else
            ++result.failed;
        if (listener != nullptr) listener->SnapshotProgress(result.requests, total);
    }
    // A stopped run or one without requests says nothing about the service, so it is not reported.
    // Otherwise one line with a time is enough for a good report.
    if (settings.sources != nullptr && !stop.stop_requested() && result.requests > 0)
        settings.sources->Report(service.source, !NewestQuoteTime(content).empty());
    if (stop.stop_requested())
        result.status = SnapshotResult::kStopped;
    else if (!WriteFileAtomically(SnapshotPath(settings.folder, settings.date), content))
        result.status = SnapshotResult::kCannotWrite;
    return result;
}

SnapshotWorker::SnapshotWorker(const StockDirectory& directory, SnapshotSettings settings,
                               SnapshotListener* listener)
    : codes_(SnapshotCodes(directory)), settings_(std::move(settings)), listener_(listener) {}

// The running thread uses codes_ and settings_ in place, so it has to end before they are
// destroyed.
SnapshotWorker::~SnapshotWorker() {
    Stop();
}

void SnapshotWorker::Start() {
    // A finished thread stays joinable until Stop joins it, so until then another Start does
    // nothing.
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) {
        const SnapshotResult result = TakeSnapshot(codes_, settings_, listener_, stop);
        if (result.status != SnapshotResult::kStopped && listener_ != nullptr)
            listener_->SnapshotEnded(result);
    });
}

// Not to be called from a listener callback: those run on thread_, which cannot join itself. A
// repeated call finds nothing to join and returns.
void SnapshotWorker::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}
