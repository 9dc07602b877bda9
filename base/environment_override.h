#pragma once
// Durations that a test or a soak run shortens through the environment.
#include <chrono>

// The milliseconds that the environment variable name holds when they are at
// least 100, else chosen.
std::chrono::milliseconds MillisecondsOr(const char* name, std::chrono::milliseconds chosen);
