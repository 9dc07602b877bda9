#pragma once
// Whether the prices on screen are simulated: the main window marks itself
// "模拟行情" while every price service of the settings points at this machine
// and the quote service's answer carries the header that qvmarket, the market
// simulator, puts on all its answers; replaying a recorded day, it says the
// day instead ("回放 YYYY-MM-DD"). A remote service cannot turn the mark on
// by sending the header, and a real service on loopback (a local proxy) does
// not send it.
#include <string>

inline constexpr const char* kSimulatorHeader = "X-Quovix-Simulator";
// Beside it when the simulator replays a recorded day: the day, YYYY-MM-DD.
inline constexpr const char* kReplayHeader = "X-Quovix-Replay";

// True for an http or https address whose host is a loopback address:
// "localhost", a dotted IPv4 address of 127.0.0.0/8, or [::1].
bool IsLoopbackAddress(const std::string& url);

// The quote, chart and fund-flow services of data/config.ini all on loopback,
// and simulatorHeader (the value of kSimulatorHeader in the quote service's
// last answer, "" when absent) is "1".
bool ShowsSimulatedPrices(const std::string& simulatorHeader);

// Where the prices on screen come from: the market, the simulator, or a day
// the simulator replays.
struct PriceSource {
    bool simulated = false;
    std::string replayDate;  // YYYY-MM-DD of a replayed day; "" otherwise
    bool operator==(const PriceSource&) const = default;
};
// From the two headers of the quote service's last answer: a replayed day is
// told only by a simulator that ShowsSimulatedPrices, and only as a date.
PriceSource PriceSourceOf(const std::string& simulatorHeader, const std::string& replayHeader);
