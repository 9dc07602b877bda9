#include "stock_hall/directory_bootstrap.h"

#include <algorithm>
#include <cstdio>

#include "base/atomic_file.h"
#include "base/program_paths.h"
#include "base/service_settings.h"
#include "common/parallel_fetcher.h"
#include "quotes/quote_list_request.h"
#include "quotes/stock_code.h"
#include "quotes/stock_quote.h"
#include "stock_hall/quote_answer.h"

BootstrapSettings DefaultBootstrapSettings() {
    BootstrapSettings settings;
    settings.path = GetProgramFolder() + "data/gpid.dat";
    settings.serviceRoot = ServiceSetting(kQuoteServiceKey);
    settings.referer = ServiceSetting(kQuoteRefererKey);
    return settings;
}

std::vector<std::string> BootstrapCodes() {
    struct Range {
        const char* market;
        int first, last;
    };
    static constexpr Range kRanges[] = {
        {"sh", 600000, 605999}, {"sh", 688000, 689999}, {"sz", 1, 3999}, {"sz", 300001, 301999}};
    std::vector<std::string> codes;
    for (const Range& range : kRanges) {
        for (int number = range.first; number <= range.last; ++number) {
            char code[16];
            std::snprintf(code, sizeof code, "%s%06d", range.market, number);
            codes.emplace_back(code);
        }
    }
    return codes;
}

BootstrapResult BuildDirectory(const BootstrapSettings& settings, BootstrapListener* listener,
                               std::stop_token stop) {
    const std::vector<std::string> codes = BootstrapCodes();
    const std::size_t batchSize = static_cast<std::size_t>(std::max(1, settings.batchSize));
    std::vector<std::string> urls;
    for (std::size_t first = 0; first < codes.size(); first += batchSize) {
        const auto begin = codes.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end =
            codes.begin() + static_cast<std::ptrdiff_t>(std::min(codes.size(), first + batchSize));
        urls.push_back(QuoteListRequest(settings.serviceRoot, {begin, end}));
    }

    BootstrapResult result;
    std::string content;
    StockQuote quote;
    ParallelFetcher fetcher(stop, settings.inFlight);
    fetcher.SetReferer(settings.referer);
    fetcher.SetMaxTextSize(QuoteAnswerBound(static_cast<std::size_t>(settings.batchSize)));
    fetcher.SetDeadline(settings.requestDeadline);
    const bool finished = fetcher.FetchAll(urls, [&](std::size_t index, int fetched,
                                                     std::string& answer) {
        // An answer without a single line of a stock code (an error page, a
        // refusal) is no answer: a directory missing a range is worse than none.
        int lines = 0;
        if (fetched == 0) {
            ForEachQuoteLine(answer, quote, [&](const StockQuote& line) {
                if (!IsWellFormedStockCode(line.code)) return;
                ++lines;
                if (line.name.empty()) return;
                std::string name = line.name;
                // A TAB in a name would move it into the file's industry field.
                std::replace(name.begin(), name.end(), '\t', ' ');
                content += line.code + "\t" + name + "\t\r\n";
                ++result.stocks;
            });
        }
        if (lines == 0) return false;
        if (listener != nullptr)
            listener->BootstrapProgress(static_cast<int>(index) + 1, static_cast<int>(urls.size()));
        return true;
    });
    if (stop.stop_requested()) {
        result.status = BootstrapResult::kStopped;
    } else if (!finished || result.stocks == 0) {
        result.status = BootstrapResult::kNoAnswer;
    } else {
        MakePath(settings.path);
        if (!WriteFileAtomically(settings.path, content))
            result.status = BootstrapResult::kCannotWrite;
    }
    if (result.status != BootstrapResult::kDone) result.stocks = 0;
    return result;
}

DirectoryBootstrap::DirectoryBootstrap(BootstrapSettings settings, BootstrapListener& listener)
    : settings_(std::move(settings)), listener_(listener) {}

DirectoryBootstrap::~DirectoryBootstrap() {
    Stop();
}

void DirectoryBootstrap::Start() {
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) {
        const BootstrapResult result = BuildDirectory(settings_, &listener_, stop);
        if (result.status != BootstrapResult::kStopped) listener_.BootstrapEnded(result);
    });
}

void DirectoryBootstrap::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}
