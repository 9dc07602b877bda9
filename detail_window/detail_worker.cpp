/*
 * Runs the thread behind a detail window: it settles the address templates, hands over the day's
 * history, then polls the money flow. History and money flow choose their source separately, so
 * one may come from the settings page's service and the other from a public one. Results go to the
 * listener from the worker's thread. The stop token is passed to downloads, fetcher and waits
 * alike, which lets Stop join without sitting out a full period.
 */
#include "detail_window/detail_worker.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "base/china_time.h"
#include "base/section_file.h"
#include "base/settings_keys.h"
#include "base/text_utils.h"
#include "common/http_downloader.h"
#include "detail_window/detail_addresses.h"
#include "detail_window/minute_history.h"
#include "detail_window/public_fetcher.h"
#include "quotes/trading_gate.h"

namespace {

// Tells the trading gate whether the figures still move.
std::size_t Digest(const MoneyFlow& flow) {
    std::size_t digest = 0;
    // Multiplying by 31 before each addition makes the order count, so the same amounts in other
    // places usually give another digest.
    for (const double amount : flow.amounts) digest = digest * 31 + std::hash<double>{}(amount);
    return digest;
}

}  // namespace

DetailWorkerListener::~DetailWorkerListener() = default;

DetailWorker::DetailWorker(DetailWorkerListener& listener, DetailWorkerSettings settings)
    : listener_(listener), settings_(std::move(settings)) {}

DetailWorker::~DetailWorker() {
    Stop();
}

void DetailWorker::Start(const std::string& code) {
    // Keeps a running thread from being replaced; once Stop has joined, a new Start is accepted.
    // The code is captured by value, since the caller's string may be gone while Run still refers
    // to it.
    if (thread_.joinable()) return;
    thread_ = std::jthread([this, code](std::stop_token stop) { Run(stop, code); });
}

// Can be called repeatedly, and the destructor relies on that. Not for use inside a listener
// callback: the worker's thread cannot join itself.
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
        if (!settings_.historyTemplate) history = page.GetValue(kMinuteHistoryTemplateKey);
        if (!settings_.moneyFlowTemplate) moneyFlow = page.GetValue(kMoneyFlowTemplateKey);
    }
    // The settings page's services win; the public ones stand in for a missing one.
    PublicRoots roots;
    if (history.empty() || moneyFlow.empty())
        roots = settings_.publicRoots ? *settings_.publicRoots : PublicRootsFromSettings();
    // The fetcher is given the gate by reference, so this pointer must outlive it.
    const std::shared_ptr<ServiceGate> gate =
        settings_.gate ? settings_.gate : ServiceGate::Shared();
    PublicFetcher fetcher(
        roots, *gate, [this, &stop](std::chrono::milliseconds wait) { return Wait(stop, wait); },
        stop);
    fetcher.SetRequestDeadline(settings_.requestDeadline);

    if (!history.empty()) {
        DownloadHistory(stop, history, code);
    } else {
        DataSource source = DataSource::Tencent;
        const auto day = fetcher.FetchDay(code, source);
        if (day && !stop.stop_requested()) listener_.HistoryDownloaded(*day, source);
    }
    if (moneyFlow.empty()) {
        // An index's window shows no money flow: nothing to ask for.
        const bool asked = !roots.moneyFlow.empty() || !roots.moneyFlowFallback.empty();
        if (asked && !IsIndexCode(code)) PollPublicMoneyFlow(stop, fetcher, code);
        return;
    }
    // Kept across cycles so that figures missing from a page retain their earlier values; the
    // digest then covers the merged set.
    MoneyFlow flow{};
    TradingGate hours;
    while (!stop.stop_requested()) {
        // A failed read reports nothing to the gate and is retried after the usual period, with no
        // back-off.
        if (hours.ShouldAsk(ChinaNow()) && ReadMoneyFlow(stop, moneyFlow, code, flow))
            hours.Answered(Digest(flow));
        Wait(stop, settings_.moneyFlowPeriod);
    }
}

bool DetailWorker::Wait(const std::stop_token& stop, std::chrono::milliseconds duration) {
    if (settings_.wait) return settings_.wait(stop, duration);
    std::unique_lock lock(waitLock_);
    // The predicate stays false, so a spurious wake-up does not end the wait; that leaves the
    // timeout and a stop request. The result is false in both cases, and the token tells them
    // apart.
    wait_.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

void DetailWorker::DownloadHistory(const std::stop_token& stop, const std::string& pattern,
                                   const std::string& code) {
    HttpDownloader downloader(stop);
    downloader.SetDeadline(settings_.requestDeadline);
    std::string answer;
    downloader.FetchText(MinuteHistoryAddress(pattern, code), answer);
    // An answer cut short by a stop request is not taken.
    if (stop.stop_requested() || answer.empty()) return;
    listener_.HistoryDownloaded(ParseMinuteHistory(answer), DataSource::SettingsPage);
}

std::tm DetailWorker::ChinaNow() const {
    return ChinaTime(std::chrono::system_clock::to_time_t(settings_.clock()));
}

bool DetailWorker::ReadMoneyFlow(const std::stop_token& stop, const std::string& pattern,
                                 const std::string& code, MoneyFlow& flow) {
    const auto minutes =
        std::chrono::duration_cast<std::chrono::minutes>(settings_.clock().time_since_epoch());
    HttpDownloader downloader(stop);
    downloader.SetDeadline(settings_.requestDeadline);
    std::string page;
    downloader.FetchText(MoneyFlowAddress(pattern, code, minutes.count()), page);
    if (stop.stop_requested() || page.empty()) return false;
    ReadMoneyFlowPage(std::move(page), flow);
    listener_.MoneyFlowRead(flow, DataSource::SettingsPage);
    return true;
}

// With a 35-second period, a five-minute limit and a short rest from the services, failures in a
// row wait 35, 70, 140, 280 and then 300 seconds; one success returns to 35. Cycles outside the
// asking hours leave the back-off as it is.
void DetailWorker::PollPublicMoneyFlow(const std::stop_token& stop, PublicFetcher& fetcher,
                                       const std::string& code) {
    const auto period = settings_.moneyFlowPeriod;
    auto backOff = period;
    TradingGate hours;
    while (!stop.stop_requested()) {
        if (!hours.ShouldAsk(ChinaNow())) {
            if (!Wait(stop, period)) return;
            continue;
        }
        DataSource source = DataSource::EastMoney;
        const auto flow = fetcher.FetchMoneyFlow(code, source);
        // Checked before the result is looked at, so a request aborted by Stop is not reported as
        // an unavailable service.
        if (stop.stop_requested()) return;
        auto next = period;
        if (flow) {
            hours.Answered(Digest(*flow));
            listener_.MoneyFlowRead(*flow, source);
            backOff = period;
        } else {
            listener_.MoneyFlowUnavailable();
            // Each cycle without figures waits twice as long as the one before,
            // and never less than the services' rest.
            next = std::max(backOff, fetcher.MoneyFlowRest());
            backOff = std::min(backOff * 2, settings_.longestBackOff);
        }
        if (!Wait(stop, next)) return;
    }
}
