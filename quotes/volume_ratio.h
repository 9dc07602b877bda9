#pragma once
// The volume ratio (量比): today's volume per minute traded against the
// average volume per minute of the last five days.
#include <string>

// Whole minutes of continuous trading up to the time "hh:mm:ss" (China
// time): 0 before 09:30, 120 from 11:30 to 13:00, 240 from 15:00; 0 for a
// text that is not a time.
int MinutesTraded(const std::string& hhmmss);

// volumeSoFar ÷ minutesTraded against averageDailyVolumeOfFiveDays ÷ 240;
// 0 when it cannot be worked out (no minute traded, no average).
double VolumeRatio(double volumeSoFar, int minutesTraded, double averageDailyVolumeOfFiveDays);
