/*
 * Gathers the directory's text in memory while the market pass delivers its batches, and writes
 * the file once at the end, so a run that is stopped or lacks answers leaves an existing file as
 * it was. BuildDirectory does this on the calling thread; DirectoryBootstrap wraps it in a thread
 * whose stop token reaches the pass.
 */
#include "stock_hall/directory_bootstrap.h"

#include <algorithm>
#include <cstdio>

#include "base/atomic_file.h"
#include "base/program_paths.h"
#include "quotes/stock_code.h"
#include "quotes/stock_quote.h"
#include "stock_hall/quote_answer.h"

BootstrapSettings DefaultBootstrapSettings() {
    BootstrapSettings settings;
    settings.path = GetProgramFolder() + "data/gpid.dat";
    settings.pass = DefaultMarketPassSettings();
    return settings;
}

std::vector<std::string> BootstrapCodes() {
    struct Range {
        const char* market;
        int first, last;
    };
    // Both ends are included: 6000 + 2000 + 3999 + 1999 = 13998 codes, which at 200 a request
    // makes 70 requests.
    static constexpr Range kRanges[] = {
        {"sh", 600000, 605999}, {"sh", 688000, 689999}, {"sz", 1, 3999}, {"sz", 300001, 301999}};
    std::vector<std::string> codes;
    for (const Range& range : kRanges) {
        for (int number = range.first; number <= range.last; ++number) {
            char code[16];
            // Padding to six digits turns 1 into "sz000001".
            std::snprintf(code, sizeof code, "%s%06d", range.market, number);
            codes.emplace_back(code);
        }
    }
    return codes;
}

BootstrapResult BuildDirectory(const BootstrapSettings& settings, BootstrapListener* listener,
                               std::stop_token stop) {
    BootstrapResult result;
    std::string content;
    StockQuote quote;
    const bool finished =
        RunMarketPass(BootstrapCodes(), settings.pass, stop, [&](MarketBatch& batch) {
            // An answer without a single line of a stock code (an error page, a
            // refusal) is no answer: a directory missing a range is worse than none.
            int lines = 0;
            if (batch.answered) {
                ForEachQuoteLine(batch.answer, quote, [&](const StockQuote& line) {
                    if (!IsWellFormedStockCode(line.code)) return;
                    // Counted before the name is looked at: a batch whose codes all come back
                    // nameless is still an answer, just one that adds no stocks.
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
                listener->BootstrapProgress(static_cast<int>(batch.index) + 1,
                                            static_cast<int>(batch.count));
            return true;
        });
    // The stop is tested first so that a pass cut short by it is not reported as kNoAnswer. A
    // complete pass without a single named stock does count as kNoAnswer, or an empty file would
    // replace the directory.
    if (stop.stop_requested()) {
        result.status = BootstrapResult::kStopped;
    } else if (!finished || result.stocks == 0) {
        result.status = BootstrapResult::kNoAnswer;
    } else {
        MakePath(settings.path);
        if (!WriteFileAtomically(settings.path, content))
            result.status = BootstrapResult::kCannotWrite;
    }
    // The count grew during the pass, but nothing was written.
    if (result.status != BootstrapResult::kDone) result.stocks = 0;
    return result;
}

DirectoryBootstrap::DirectoryBootstrap(BootstrapSettings settings, BootstrapListener& listener)
    : settings_(std::move(settings)), listener_(listener) {}

DirectoryBootstrap::~DirectoryBootstrap() {
    Stop();
}

void DirectoryBootstrap::Start() {
    // The thread stays joinable after its run has ended, so another Start does nothing until Stop
    // has joined it.
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) {
        const BootstrapResult result = BuildDirectory(settings_, &listener_, stop);
        if (result.status != BootstrapResult::kStopped) listener_.BootstrapEnded(result);
    });
}

// Must not be called from a listener callback: that runs on the thread being joined, and a thread
// cannot join itself.
void DirectoryBootstrap::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}
