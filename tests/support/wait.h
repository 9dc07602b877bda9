#pragma once
// Waiting in tests for what another thread does: the condition is checked
// every few milliseconds; the bound only keeps a broken build from hanging,
// so it is generous (sanitizer builds are slow).
#include <chrono>
#include <thread>

template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds bound = std::chrono::seconds(30)) {
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
