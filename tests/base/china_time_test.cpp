#include "base/china_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Market dates and times are China's whatever zone the machine is set to.
TEST(ChinaTimeTest, DatesAndTimesAreChinasInEveryZone) {
    const struct {
        std::time_t instant;
        const char* date;
        int hour, minute;
    } cases[] = {
        {1767544200, "20260105", 0, 30},   // 2026-01-04 16:30 UTC
        {1767542399, "20260104", 23, 59},  // one second before midnight in China
        {1797384600, "20261216", 9, 30},   // 2026-12-16 01:30 UTC: the opening
    };
    const char* previous = std::getenv("TZ");
    for (const char* zone : {"UTC", "America/New_York", "Asia/Tokyo", "Europe/Berlin"}) {
        setenv("TZ", zone, 1);
        tzset();
        for (const auto& c : cases) {
            EXPECT_EQ(ChinaDateText(c.instant), c.date) << zone;
            const std::tm parts = ChinaTime(c.instant);
            EXPECT_EQ(parts.tm_hour, c.hour) << zone;
            EXPECT_EQ(parts.tm_min, c.minute) << zone;
        }
    }
    if (previous != nullptr)
        setenv("TZ", previous, 1);
    else
        unsetenv("TZ");
    tzset();
}
