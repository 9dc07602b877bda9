/*
 * Works out how many minutes of the trading day have passed and, from that, how today's pace of
 * volume compares with the recent average.
 */
#include "quotes/volume_ratio.h"

#include <algorithm>

namespace {

constexpr int kMinutesOfDay = 240;
constexpr int kMorningOpen = 9 * 60 + 30;
constexpr int kMorningClose = 11 * 60 + 30;
constexpr int kAfternoonOpen = 13 * 60;

// Reads at and at + 1 unchecked; the caller tests the size first.
bool IsDigits(const std::string& text, std::size_t at) {
    return text[at] >= '0' && text[at] <= '9' && text[at + 1] >= '0' && text[at + 1] <= '9';
}

int TwoDigits(const std::string& text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

int MinutesTraded(const std::string& hhmmss) {
    if (hhmmss.size() < 5 || hhmmss[2] != ':' || !IsDigits(hhmmss, 0) || !IsDigits(hhmmss, 3))
        return 0;
    const int minute = TwoDigits(hhmmss, 0) * 60 + TwoDigits(hhmmss, 3);
    // Clamping each session makes the midday break add nothing: 14:00 gives 120 + 60 = 180, 12:10
    // gives 120 + 0.
    const int morning = std::clamp(minute, kMorningOpen, kMorningClose) - kMorningOpen;
    const int afternoon = std::clamp(minute - kAfternoonOpen, 0, kMinutesOfDay / 2);
    return morning + afternoon;
}

double VolumeRatio(double volumeSoFar, int minutesTraded, double averageDailyVolumeOfFiveDays) {
    if (minutesTraded <= 0 || averageDailyVolumeOfFiveDays <= 0 || volumeSoFar < 0) return 0;
    return (volumeSoFar / minutesTraded) / (averageDailyVolumeOfFiveDays / kMinutesOfDay);
}
