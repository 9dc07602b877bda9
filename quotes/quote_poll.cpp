/*
 * Polls for quotes on a thread of its own. Run repeats RunCycle, which picks the codes, lets Ask
 * fetch and dispatch them, and reports the outcome to the QuoteManager. Success is judged by how
 * many quotes were stored, not by whether an answer arrived. The stop token is tested after each
 * fetch, so a stopped cycle ends without reporting a result.
 */
#include "quotes/quote_poll.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "base/environment_override.h"
#include "base/gbk_text.h"
#include "common/http_downloader.h"
#include "quotes/day_figures.h"
#include "quotes/quote_list_request.h"
#include "quotes/quote_manager.h"
#include "quotes/quote_source_chooser.h"
#include "quotes/stock_quote.h"

std::chrono::milliseconds QuotePollSettings::IntervalOr(std::chrono::milliseconds chosen) {
    return MillisecondsOr("QUOVIX_POLL_INTERVAL_MS", chosen);
}

QuotePoll::QuotePoll(QuoteManager& quotes, QuotePollSettings settings)
    : quotes_(quotes), settings_(std::move(settings)) {}

QuotePoll::~QuotePoll() {
    Stop();
}

void QuotePoll::Start() {
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

// Joins the thread, so it must be called from another one. Afterwards thread_ is no longer
// joinable: a second Stop does nothing and Start may launch again.
void QuotePoll::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void QuotePoll::Run(std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    while (!stop.stop_requested()) {
        // Fixed before the cycle runs, so the fetch counts towards the interval: at 15 s, a cycle
        // of 4 s is followed by a wait of 11 s.
        const Clock::time_point next = Clock::now() + settings_.interval;
        RunCycle(stop);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
        // A cycle that overran its interval leaves a negative rest, which becomes a wait of zero.
        quotes_.WaitForWake(stop, std::max(left, std::chrono::milliseconds(0)));
    }
}

void QuotePoll::RunCycle(std::stop_token stop) {
    static const std::string kStatusTitle = Gbk("实时数据 "), kRestTitle = Gbk("休市 ");
    const std::tm now = settings_.clock();
    // A code just followed is asked for even while the market rests, so a
    // new row gets its last price.
    const bool selectedAlone = !quotes_.PollSelection().empty();
    const bool open = gate_.ShouldAsk(now) || !settings_.tradingHoursOnly;
    char status[64];
    std::snprintf(status, sizeof status, "%02d:%02d:%02d tm=%d", now.tm_hour, now.tm_min,
                  now.tm_sec, cycle_++);
    quotes_.ReportPollStatus((open || selectedAlone ? kStatusTitle : kRestTitle) + status);
    // Cleared before the request is taken, so that a wake raised during the fetch still cuts the
    // coming wait short.
    quotes_.ClearWake();
    if (!open && !selectedAlone) {
        quotes_.ReportPollCycle({false, false, {}});
        return;
    }

    const std::vector<std::string> codes = quotes_.TakePollRequest();
    if (codes.empty()) return;
    QuoteSourceChooser* const sources = settings_.sources;
    const QuoteSource source = sources != nullptr ? sources->ToAsk() : QuoteSource::kSina;
    Attempt attempt = Ask(source, codes, stop, settings_.interval);
    if (stop.stop_requested()) return;
    // The other service right away when this one just lost the prices or the
    // first is worth a try: the prices come back within the cycle.
    if (attempt.stored == 0 && sources != nullptr) {
        // ToAsk differs from source in two cases: the failure just reported made the second
        // service take over, or a retry of the first failed and the second is still the source.
        if (const QuoteSource other = sources->ToAsk(); other != source) {
            attempt = Ask(other, codes, stop, settings_.interval / 2);
            if (stop.stop_requested()) return;
        }
    }
    // An error page or garbage is no answer: the prices stay as old as they were.
    const bool brought = attempt.stored > 0;
    const std::string& lines = attempt.fetched.lines;
    quotes_.ReportPollCycle({true, brought, brought ? NewestQuoteTime(lines) : std::string()});
    if (!brought) return;
    // A selection's answer is kept from the gate, as its hash would not compare with that of the
    // whole list.
    if (!selectedAlone && attempt.fetched.whole) gate_.Answered(std::hash<std::string>{}(lines));
    quotes_.ReportPriceSource(attempt.fetched.source);
}

QuotePoll::Attempt QuotePoll::Ask(QuoteSource source, const std::vector<std::string>& codes,
                                  std::stop_token stop, std::chrono::milliseconds deadline) {
    Attempt attempt;
    HttpDownloader http(stop);
    attempt.fetched = FetchQuotes(http, QuoteServiceOf(source), codes, deadline);
    // A request cut short by stopping must not count as a failure of the service.
    if (stop.stop_requested()) return attempt;
    if (settings_.figures != nullptr)
        settings_.figures->Record(attempt.fetched.lines, attempt.fetched.figures);
    if (!attempt.fetched.lines.empty()) attempt.stored = quotes_.Dispatch(attempt.fetched.lines);
    if (settings_.sources != nullptr) settings_.sources->Report(source, attempt.stored > 0);
    return attempt;
}
