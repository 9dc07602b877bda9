/*
 * A table of selections, row counts and wheel deltas runs through StepInList, and each result is
 * checked for its stop, its row and the words WheelStopMessage gives for that stop.
 */
#include "detail_window/wheel_step.h"

#include <gtest/gtest.h>

namespace {

using Stop = WheelStep::Stop;

TEST(WheelStepTest, TheWheelStepsOneRowAndStopsAtBothEndsWithTheirWords) {
    const struct {
        int selected, rows, wheel;
        Stop stop;
        // Stays -1 unless the stop is kMoved; a wheel of 0 still counts as moved and keeps row 3.
        int row;
        const char* message;
    } cases[] = {
        {3, 10, 120, Stop::kMoved, 2, ""},
        {3, 10, -120, Stop::kMoved, 4, ""},
        {3, 10, 0, Stop::kMoved, 3, ""},
        {0, 10, 120, Stop::kAtFirst, -1, "己到第一个"},
        {9, 10, -1, Stop::kAtLast, -1, "己到最后一个"},
        {-1, 10, 120, Stop::kNoSelection, -1, ""},
    };
    for (const auto& c : cases) {
        const WheelStep step = StepInList(c.selected, c.rows, c.wheel);
        EXPECT_EQ(step.stop, c.stop) << c.selected << " " << c.wheel;
        EXPECT_EQ(step.row, c.row) << c.selected << " " << c.wheel;
        EXPECT_EQ(WheelStopMessage(step.stop), c.message) << c.selected << " " << c.wheel;
    }
}

}  // namespace
