#pragma once
// When the periodic workers (the quote poll, the main-force feed, a detail
// window's money flow) ask their services: the exchanges trade on weekdays in
// China time, the opening call auction from 09:15 and continuous trading to
// 11:30, then 13:00 to 15:00 with the closing auction; holidays are not known
// here. Outside those hours a worker rests, after one more cycle for the
// final figures.
#include <cstddef>
#include <ctime>
#include <optional>

bool IsTradingTime(const std::tm& chinaTime);

// Decides cycle by cycle whether a worker asks. It asks at its first cycle;
// while the exchanges trade; at the first cycle after they stop; and while
// its answers keep changing, which a market moving outside the known hours
// (a simulator, a clock that is off) shows. A cycle without an answer changes
// nothing of that, so a line that is down does not put a worker to rest; nor
// does an answer that is cut short or carries no figures (an error page, a
// server that drips), which can look the same cycle after cycle.
class TradingGate {
public:
    // now: China time.
    bool ShouldAsk(const std::tm& now);
    // The answer of the cycle that asked, as a digest of its text: only a
    // whole answer that brought figures.
    void Answered(std::size_t digest);

private:
    bool first_ = true;
    bool wasTrading_ = false;
    bool moving_ = true;
    std::optional<std::size_t> lastDigest_;
};
