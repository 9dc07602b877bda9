/*
 * Checks the volume ratio in its two steps: MinutesTraded turns a quote's time into minutes of
 * trading so far, and VolumeRatio sets the volume per minute against the average day spread over
 * 240 minutes.
 */
#include "quotes/volume_ratio.h"

#include <gtest/gtest.h>

namespace {

TEST(VolumeRatioTest, MinutesTradedCountOnlyTheTwoSessions) {
    const struct {
        const char* time;
        int minutes;
    } cases[] = {
        {"09:15:00", 0},   {"09:29:59", 0},   {"09:30:00", 0},   {"09:30:59", 0},
        {"09:31:00", 1},   {"10:30:00", 60},  {"11:29:59", 119}, {"11:30:00", 120},
        {"12:15:00", 120}, {"13:00:00", 120}, {"13:01:00", 121}, {"14:59:00", 239},
        {"15:00:00", 240}, {"15:03:20", 240}, {"23:59:59", 240}, {"", 0},
        {"9:31:00", 0},    {"ab:cd:ef", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MinutesTraded(c.time), c.minutes) << c.time;
}

// The first case by hand: 2,000,000 / 60 is 33,333 a minute, 4,000,000 / 240 is 16,667, and the
// ratio is 2.
TEST(VolumeRatioTest, VolumePerMinuteAgainstTheFiveDayAverage) {
    // 60 minutes at twice the usual pace.
    EXPECT_DOUBLE_EQ(VolumeRatio(2'000'000, 60, 4'000'000), 2.0);
    // The whole day at the usual pace.
    EXPECT_DOUBLE_EQ(VolumeRatio(4'000'000, 240, 4'000'000), 1.0);
    // No minutes or no average would mean a division by zero; the answer is 0 instead.
    EXPECT_EQ(VolumeRatio(1'000'000, 0, 4'000'000), 0);
    EXPECT_EQ(VolumeRatio(1'000'000, 60, 0), 0);
    EXPECT_EQ(VolumeRatio(-1, 60, 4'000'000), 0);
    EXPECT_EQ(VolumeRatio(0, 60, 4'000'000), 0);
}

}  // namespace
