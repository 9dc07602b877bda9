#pragma once
// Whether the prices on screen are simulated: the main window marks itself
// "模拟行情" while every price service of the settings points at this machine
// and the quote service's answer carries the header that qvmarket, the market
// simulator, puts on all its answers. A remote service cannot turn the mark on
// by sending the header, and a real service on loopback (a local proxy) does
// not send it.
#include <string>

inline constexpr const char* kSimulatorHeader = "X-Quovix-Simulator";

// True for an http or https address whose host is a loopback address:
// "localhost", a dotted IPv4 address of 127.0.0.0/8, or [::1].
bool IsLoopbackAddress(const std::string& url);

// The quote, chart and fund-flow services of data/config.ini all on loopback,
// and simulatorHeader (the value of kSimulatorHeader in the quote service's
// last answer, "" when absent) is "1".
bool ShowsSimulatedPrices(const std::string& simulatorHeader);
