#pragma once
// The requests of one detail window's worker to the public services: the
// day's minutes from Tencent, else from East Money; the money flow from East
// Money, else from Sina. Every request waits for its service's turn at the
// shared gate; a service at rest is passed over for the next one, and what a
// service answered tells the gate whether it refused.
//
// Threads: the worker's alone. The stop token ends a transfer at once.
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "common/service_gate.h"
#include "detail_window/money_flow.h"
#include "detail_window/public_services.h"
#include "quotes/minute_series.h"

class PublicFetcher {
public:
    // Waits that long; false when the worker was stopped meanwhile.
    using Wait = std::function<bool(std::chrono::milliseconds)>;

    PublicFetcher(PublicRoots roots, ServiceGate& gate, Wait wait, std::stop_token stop);

    // The day so far (see ReadTencentMinutes), with one request to each
    // service at most; nothing when neither gave minutes.
    std::optional<MinuteSeries> FetchDay(const std::string& code, DataSource& source);
    // The money flow now; nothing when neither service gave it.
    std::optional<MoneyFlow> FetchMoneyFlow(const std::string& code, DataSource& source);
    // How long until a money-flow service may be asked again: 0 unless all rest.
    std::chrono::milliseconds MoneyFlowRest() const;
    // The longest a request may take (HttpDownloader::SetDeadline); none by default.
    void SetRequestDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }

private:
    // Sends address to service (its settings key names it at the gate) in its
    // turn; true when read took figures. Nothing is sent without a root.
    bool Ask(const std::string& service, const std::string& root, const std::string& address,
             const std::function<ServiceAnswer(const std::string&)>& read);

    const PublicRoots roots_;
    ServiceGate& gate_;
    const Wait wait_;
    const std::stop_token stop_;
    std::chrono::milliseconds deadline_{0};
};
