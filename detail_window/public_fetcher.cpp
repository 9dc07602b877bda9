/*
 * Fetches a stock's minutes and its money flow over HTTP, asking a main service first and a
 * fallback when that gave no figures. Both fetches go through Ask, which runs the request in its
 * service's turn at the shared gate and lets a reader judge the text. To the fetches, an answer
 * without figures and a request that was not made look the same: they move on to the next service.
 */
#include "detail_window/public_fetcher.h"

#include <algorithm>
#include <utility>

#include "base/service_settings.h"
#include "common/http_downloader.h"
#include "detail_window/public_flow_reader.h"
#include "detail_window/public_minutes_reader.h"

PublicFetcher::PublicFetcher(PublicRoots roots, ServiceGate& gate, Wait wait, std::stop_token stop)
    : roots_(std::move(roots)), gate_(gate), wait_(std::move(wait)), stop_(std::move(stop)) {}

// source is written only together with a result. Both readers fill the same day, which works
// because a reader changes it only when it returns Read.
std::optional<MinuteSeries> PublicFetcher::FetchDay(const std::string& code, DataSource& source) {
    MinuteSeries day;
    const auto readTencent = [&](const std::string& answer) {
        return ReadTencentMinutes(answer, code, day);
    };
    if (Ask(kMinuteServiceKey, roots_.minutes, TencentMinutesAddress(roots_.minutes, code),
            readTencent)) {
        source = DataSource::Tencent;
        return day;
    }
    const auto readTrends = [&](const std::string& answer) {
        return ReadEastMoneyTrends(answer, code, day);
    };
    if (Ask(kMinuteFallbackKey, roots_.minutesFallback,
            EastMoneyTrendsAddress(roots_.minutesFallback, code), readTrends)) {
        source = DataSource::EastMoney;
        return day;
    }
    return std::nullopt;
}

std::optional<MoneyFlow> PublicFetcher::FetchMoneyFlow(const std::string& code,
                                                       DataSource& source) {
    // The braces zero the amounts; without them the array would start with indeterminate values.
    MoneyFlow flow{};
    const auto readEastMoney = [&](const std::string& answer) {
        return ReadEastMoneyFlow(answer, code, flow);
    };
    if (Ask(kMoneyFlowSourceKey, roots_.moneyFlow, EastMoneyFlowAddress(roots_.moneyFlow, code),
            readEastMoney)) {
        source = DataSource::EastMoney;
        return flow;
    }
    const auto readSina = [&](const std::string& answer) { return ReadSinaFlow(answer, flow); };
    if (Ask(kMoneyFlowFallbackKey, roots_.moneyFlowFallback,
            SinaFlowAddress(roots_.moneyFlowFallback, code), readSina)) {
        source = DataSource::Sina;
        return flow;
    }
    return std::nullopt;
}

// The shortest rest counts, since one free service is enough: 40 s and 0 s left give 0. Services
// without a root are skipped, and with no root at all the result is 0.
std::chrono::milliseconds PublicFetcher::MoneyFlowRest() const {
    std::optional<std::chrono::milliseconds> rest;
    const std::pair<const char*, const std::string*> services[] = {
        {kMoneyFlowSourceKey, &roots_.moneyFlow},
        {kMoneyFlowFallbackKey, &roots_.moneyFlowFallback}};
    for (const auto& [service, root] : services) {
        if (root->empty()) continue;
        const auto left = gate_.RestLeft(service);
        rest = rest ? std::min(*rest, left) : left;
    }
    return rest.value_or(std::chrono::milliseconds(0));
}

bool PublicFetcher::Ask(const std::string& service, const std::string& root,
                        const std::string& address,
                        const std::function<ServiceAnswer(const std::string&)>& read) {
    // Returns before the gate is asked, so a service that is not set up takes no turn.
    if (root.empty() || address.empty()) return false;
    const auto answer = AskInTurn(gate_, service, wait_, stop_, [&] {
        HttpDownloader downloader(stop_);
        downloader.SetDeadline(deadline_);
        std::string text;
        downloader.FetchText(address, text);
        // The reader's verdict is the result of the request, whatever text the transfer left.
        return read(text);
    });
    return answer == ServiceAnswer::Read;
}
