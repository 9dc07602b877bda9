#include "quotes/poll_freshness.h"

#include <cstdio>

#include "base/gbk_text.h"

namespace {

std::string Clock(const std::tm& at) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", at.tm_hour, at.tm_min, at.tm_sec);
    return text;
}

}  // namespace

void PollFreshness::Cycle(const PollCycle& cycle) {
    lastCycle_ = cycle.at;
    resting_ = !cycle.asked;
    if (!cycle.asked) return;
    if (cycle.answered) {
        failures_ = 0;
        anyAnswer_ = true;
        lastAnswer_ = cycle.at;
    } else {
        ++failures_;
    }
}

std::string PollFreshness::Text() const {
    if (Stale()) return Gbk("行情中断 最后更新 ") + (anyAnswer_ ? Clock(lastAnswer_) : "--:--:--");
    if (resting_) return Gbk("休市 ") + Clock(lastCycle_);
    return Gbk("实时数据 ") + (anyAnswer_ ? Clock(lastAnswer_) : "--:--:--");
}
