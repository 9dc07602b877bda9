#include "quotes/quote_poll.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "base/gbk_text.h"
#include "base/service_settings.h"
#include "base/text_utils.h"
#include "common/http_downloader.h"
#include "quotes/quote_list_request.h"
#include "quotes/quote_manager.h"
#include "quotes/simulated_market.h"
#include "quotes/stock_quote.h"

std::chrono::milliseconds QuotePollSettings::IntervalOr(std::chrono::milliseconds chosen) {
    constexpr int kShortest = 100;
    const char* wanted = std::getenv("QUOVIX_POLL_INTERVAL_MS");
    const int milliseconds = wanted != nullptr ? ParseInt(wanted) : 0;
    if (milliseconds >= kShortest) return std::chrono::milliseconds(milliseconds);
    return chosen;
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

void QuotePoll::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void QuotePoll::Run(std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    while (!stop.stop_requested()) {
        const Clock::time_point next = Clock::now() + settings_.interval;
        RunCycle(stop);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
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
    quotes_.ClearWake();
    if (!open && !selectedAlone) {
        quotes_.ReportPollCycle({false, false, {}});
        return;
    }

    const std::vector<std::string> codes = quotes_.TakePollRequest();
    if (codes.empty()) return;
    HttpDownloader http(stop);
    http.SetReferer(ServiceSetting(kQuoteRefererKey));
    http.SetMaxTextSize(QuoteAnswerBound(codes.size()));
    http.SetDeadline(settings_.interval);
    std::string answer;
    http.FetchText(QuoteListRequest(codes), answer);
    if (stop.stop_requested()) return;
    // An error page or garbage is no answer: the prices stay as old as they were.
    const bool brought = !answer.empty() && quotes_.Dispatch(answer) > 0;
    quotes_.ReportPollCycle({true, brought, brought ? NewestQuoteTime(answer) : std::string()});
    if (!brought) return;
    if (!selectedAlone && http.LastBodyWhole()) gate_.Answered(std::hash<std::string>{}(answer));
    quotes_.ReportPriceSource(
        PriceSourceOf(http.ResponseHeader(kSimulatorHeader), http.ResponseHeader(kReplayHeader)));
}
