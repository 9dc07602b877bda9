#include "base/china_time.h"

#include <cstdio>

namespace {
constexpr std::time_t kChinaOffsetSeconds = 8 * 3600;
}

std::tm ChinaTime(std::time_t instant) {
    const std::time_t shifted = instant + kChinaOffsetSeconds;
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    return parts;
}

std::tm ChinaTimeNow() {
    return ChinaTime(std::time(nullptr));
}

std::string ChinaDateText(std::time_t instant) {
    const std::tm parts = ChinaTime(instant);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday);
    return text;
}

std::string ChinaDateToday() {
    return ChinaDateText(std::time(nullptr));
}
