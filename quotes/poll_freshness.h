#pragma once
// How current the prices on screen are, from the poll's cycles: the time of
// the last answer, a market at rest outside its hours, or a line that has
// brought nothing for two cycles while the poll asked (stale: the window
// greys the time instead of showing old prices as if live). The next good
// answer clears it.
#include <ctime>
#include <string>

struct PollCycle {
    std::tm at{};           // China time of the cycle
    bool asked = false;     // false: the market rests (outside trading hours)
    bool answered = false;  // quotes arrived
};

class PollFreshness {
public:
    void Cycle(const PollCycle& cycle);

    bool Stale() const { return failures_ >= 2; }
    // "实时数据 HH:MM:SS" (the last answer), "休市 HH:MM:SS", or
    // "行情中断 最后更新 HH:MM:SS" while stale ("--:--:--" before any answer);
    // GBK.
    std::string Text() const;

private:
    bool resting_ = false;
    int failures_ = 0;
    bool anyAnswer_ = false;
    std::tm lastAnswer_{};
    std::tm lastCycle_{};
};
