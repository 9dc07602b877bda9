#pragma once
// The pace of the requests that the workers send to the public services
// (minutes, money flow, price history), shared across windows: for each service (named by its
// settings key, as each is a host of its own) a turn at most every gap, and a rest after a refusal
// that starts at firstRest and doubles with each refusal in a row up to longestRest. An answer ends
// the rest. East Money bans addresses that ask more than a few times a second, so every window
// waits its turn.
//
// Threads: any; one lock guards the table.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

// What a reader made of a public service's answer.
enum class ServiceAnswer {
    Read,        // the figures are read
    NoData,      // a well-formed answer without figures (an unknown code, an error code)
    Unreadable,  // not the service's shape: an error page, garbage, a cut answer
};

struct ServiceGateSettings {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    std::chrono::milliseconds gap{400};
    std::chrono::milliseconds firstRest{std::chrono::seconds(35)};
    std::chrono::milliseconds longestRest{std::chrono::minutes(5)};
    Clock clock = [] { return std::chrono::steady_clock::now(); };
};

class ServiceGate {
public:
    explicit ServiceGate(ServiceGateSettings settings = {});
    // The gate of the process, for the windows that are given none.
    static std::shared_ptr<ServiceGate> Shared();

    std::chrono::steady_clock::time_point Now() const { return settings_.clock(); }

    // Nothing while the service rests: ask another. Otherwise 0 when the turn
    // is taken (send now), or how long until it is free (then take it again).
    std::optional<std::chrono::milliseconds> TakeTurn(const std::string& service);
    // A well-formed answer: the rest and the count of refusals end.
    void Answered(const std::string& service);
    // No answer, or not the service's shape. A refusal while the service
    // already rests (a request sent before the rest) does not count again.
    void Refused(const std::string& service);
    // How long the service still rests: 0 when it may be asked.
    std::chrono::milliseconds RestLeft(const std::string& service) const;

private:
    struct ServiceState {
        std::optional<std::chrono::steady_clock::time_point> lastTurn;
        std::chrono::steady_clock::time_point restEnd{};
        std::chrono::milliseconds rest{0};
    };

    const ServiceGateSettings settings_;
    mutable std::mutex lock_;
    std::map<std::string, ServiceState> services_;
};

// One request to service in its turn: waits for the turn (wait returns false
// when it was stopped), runs request (the fetch and the reading of its
// answer) and tells the gate what the answer was: Read and NoData are
// answers, Unreadable a refusal. Nothing when the service rests, the wait
// was stopped, or stop was requested during the request (an answer cut short
// by a stop says nothing about the service).
std::optional<ServiceAnswer> AskInTurn(ServiceGate& gate, const std::string& service,
                                       const std::function<bool(std::chrono::milliseconds)>& wait,
                                       const std::stop_token& stop,
                                       const std::function<ServiceAnswer()>& request);
