// The pace and the rests that the public services' workers share, on a clock
// the test moves.
#include "common/service_gate.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

class ServiceGateTest : public testing::Test {
protected:
    ServiceGateTest() {
        ServiceGateSettings settings;
        // The lambda captures the fixture, so the gate sees each later change of now_ without
        // being told.
        settings.clock = [this] { return now_; };
        gate_.emplace(settings);
    }

    std::chrono::steady_clock::time_point now_{};
    // Built in the constructor body, since the clock has to be in the settings first.
    std::optional<ServiceGate> gate_;
};

}  // namespace

TEST_F(ServiceGateTest, ATurnEvery400MillisecondsForEachService) {
    EXPECT_EQ(gate_->TakeTurn("east"), 0ms);
    EXPECT_EQ(gate_->TakeTurn("east"), 400ms);
    EXPECT_EQ(gate_->TakeTurn("sina"), 0ms) << "another service has turns of its own";
    now_ += 150ms;
    // The first turn was at 0, so the next is due at 400. The refused ask at 0 did not move it: at
    // 150 there are 250 left.
    EXPECT_EQ(gate_->TakeTurn("east"), 250ms) << "a wait takes no turn";
    now_ += 250ms;
    EXPECT_EQ(gate_->TakeTurn("east"), 0ms);
    EXPECT_EQ(gate_->TakeTurn("east"), 400ms);
}

TEST_F(ServiceGateTest, RestsDoubleWithRefusalsInARowUpToFiveMinutes) {
    std::vector<milliseconds> rests;
    for (int i = 0; i < 6; ++i) {
        // The rest that ended the round before is far longer than 400 ms, so the pace cannot hold
        // this turn back.
        ASSERT_EQ(gate_->TakeTurn("east"), 0ms);
        gate_->Refused("east");
        EXPECT_EQ(gate_->TakeTurn("east"), std::nullopt);
        rests.push_back(gate_->RestLeft("east"));
        // A request sent before the rest began does not make it longer.
        gate_->Refused("east");
        now_ += gate_->RestLeft("east");
    }
    // 35 doubles to 70, 140 and 280; the next would be 560 and is held at 300.
    EXPECT_EQ(rests, (std::vector<milliseconds>{35s, 70s, 140s, 280s, 300s, 300s}));
    EXPECT_EQ(gate_->RestLeft("east"), 0ms);
    EXPECT_EQ(gate_->RestLeft("sina"), 0ms);

    gate_->Answered("east");
    ASSERT_EQ(gate_->TakeTurn("east"), 0ms);
    gate_->Refused("east");
    EXPECT_EQ(gate_->RestLeft("east"), 35s) << "an answer starts the count again";
}
