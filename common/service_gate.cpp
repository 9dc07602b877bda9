/*
 * Paces requests by keeping two times per service under one lock: when its last turn was taken and
 * when its rest ends. AskInTurn loops on TakeTurn until a turn is granted, runs the request
 * without holding the lock, and reports the outcome through Refused or Answered, which set or
 * clear the rest that the next TakeTurn checks first.
 */
#include "common/service_gate.h"

#include <algorithm>
#include <utility>

ServiceGate::ServiceGate(ServiceGateSettings settings) : settings_(std::move(settings)) {}

std::shared_ptr<ServiceGate> ServiceGate::Shared() {
    static const auto gate = std::make_shared<ServiceGate>();
    return gate;
}

std::optional<std::chrono::milliseconds> ServiceGate::TakeTurn(const std::string& service) {
    const auto now = Now();
    std::lock_guard lock(lock_);
    ServiceState& state = services_[service];
    if (now < state.restEnd) return std::nullopt;
    if (state.lastTurn && now < *state.lastTurn + settings_.gap) {
        // With a gap of 400 ms, a call 150 ms after the last turn gets 250 ms back. Nothing is
        // reserved for the caller: lastTurn stays as it is, so of several waiting threads one
        // takes the turn and the others wait again.
        const auto wait = *state.lastTurn + settings_.gap - now;
        // Rounded up, so the turn is free when the wait ends.
        return std::chrono::ceil<std::chrono::milliseconds>(wait);
    }
    state.lastTurn = now;
    return std::chrono::milliseconds(0);
}

void ServiceGate::Answered(const std::string& service) {
    std::lock_guard lock(lock_);
    ServiceState& state = services_[service];
    state.rest = std::chrono::milliseconds(0);
    state.restEnd = {};
}

void ServiceGate::Refused(const std::string& service) {
    const auto now = Now();
    std::lock_guard lock(lock_);
    ServiceState& state = services_[service];
    if (now < state.restEnd) return;
    // With the default settings, refusals in a row give rests of 35, 70, 140, 280 and then 300 s.
    // The length outlives the rest itself, so doubling goes on until Answered sets it to zero.
    state.rest = state.rest.count() == 0 ? settings_.firstRest
                                         : std::min(state.rest * 2, settings_.longestRest);
    state.restEnd = now + state.rest;
}

std::chrono::milliseconds ServiceGate::RestLeft(const std::string& service) const {
    const auto now = Now();
    std::lock_guard lock(lock_);
    const auto found = services_.find(service);
    if (found == services_.end() || found->second.restEnd <= now) return {};
    return std::chrono::ceil<std::chrono::milliseconds>(found->second.restEnd - now);
}

std::optional<ServiceAnswer> AskInTurn(ServiceGate& gate, const std::string& service,
                                       const std::function<bool(std::chrono::milliseconds)>& wait,
                                       const std::stop_token& stop,
                                       const std::function<ServiceAnswer()>& request) {
    for (;;) {
        const auto turn = gate.TakeTurn(service);
        if (!turn) return std::nullopt;  // at rest after refusals
        if (turn->count() == 0) break;
        if (!wait(*turn)) return std::nullopt;
    }
    const ServiceAnswer answer = request();
    if (stop.stop_requested()) return std::nullopt;
    if (answer == ServiceAnswer::Unreadable)
        gate.Refused(service);
    else
        gate.Answered(service);
    return answer;
}
