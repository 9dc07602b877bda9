/*
 * Turns instants into the exchanges' wall-clock time; the date and clock texts are all formatted
 * from the fields ChinaTime returns.
 */
#include "base/china_time.h"

#include <cstdio>

namespace {

constexpr std::time_t kChinaOffsetSeconds = 8 * 3600;

// Three figures of the time of an instant in a pattern of three "%02d"-like
// fields.
std::string Format(const char* pattern, int a, int b, int c) {
    // Three ints of up to 11 characters, two separators and the NUL need 36.
    char text[48];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

}  // namespace

std::tm ChinaTime(std::time_t instant) {
    // Shifted eight hours and then read as UTC, so the machine's zone plays no part: 57600, 16:00
    // UTC, becomes midnight of 2 January 1970. The result's zone fields still say UTC.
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
    // tm_year counts from 1900 and tm_mon from 0.
    return Format("%04d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

std::string ChinaDateToday() {
    return ChinaDateText(std::time(nullptr));
}

std::string ChinaDayText(std::time_t instant) {
    const std::tm parts = ChinaTime(instant);
    return Format("%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

std::string ChinaClockText(std::time_t instant) {
    const std::tm parts = ChinaTime(instant);
    return Format("%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
}
