#pragma once
// How current the prices on screen are, from the poll's cycles: the time of
// the last prices (the quotes' own time, not the machine's clock), a market at
// rest outside its hours, or a line that has brought nothing for two cycles
// while the poll asked (stale: the window greys the time instead of showing
// old prices as if live). The next good answer clears it.
#include <string>

struct PollCycle {
    bool asked = false;     // false: the market rests (outside trading hours)
    bool answered = false;  // quotes arrived
    // When answered: the newest time field of the answer's quotes (HH:MM:SS,
    // NewestQuoteTime); "" when they had none.
    std::string pricesTime;
};

class PollFreshness {
public:
    void Cycle(const PollCycle& cycle);

    bool Stale() const { return failures_ >= 2; }
    // "实时数据 HH:MM:SS", "休市 HH:MM:SS" while the market rests, or
    // "行情中断 最后更新 HH:MM:SS" while stale, each with the time of the last
    // prices ("--:--:--" before any); GBK.
    std::string Text() const;

private:
    bool resting_ = false;
    int failures_ = 0;
    std::string pricesTime_ = "--:--:--";
};
