/*
 * Turns the poll's cycles into a status text; a cycle that did not ask leaves the failure count
 * alone, so a stale line stays stale through a rest.
 */
#include "quotes/poll_freshness.h"

#include "base/gbk_text.h"

void PollFreshness::Cycle(const PollCycle& cycle) {
    resting_ = !cycle.asked;
    if (!cycle.asked) return;
    if (cycle.answered) {
        failures_ = 0;
        pricesTime_ = cycle.pricesTime.empty() ? "--:--:--" : cycle.pricesTime;
    } else {
        ++failures_;
    }
}

std::string PollFreshness::Text() const {
    if (Stale()) return Gbk("行情中断 最后更新 ") + pricesTime_;
    if (resting_) return Gbk("休市 ") + pricesTime_;
    return Gbk("实时数据 ") + pricesTime_;
}
