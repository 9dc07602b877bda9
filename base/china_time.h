#pragma once
// The exchanges' clock: China Standard Time (UTC+8, no daylight saving),
// whatever the machine's time zone, for every market date and time the
// program shows or writes.
#include <ctime>
#include <string>

// The broken-down China time of an instant.
std::tm ChinaTime(std::time_t instant);
std::tm ChinaTimeNow();

// The China date of an instant as "%04d%02d%02d".
std::string ChinaDateText(std::time_t instant);
std::string ChinaDateToday();

// The China date of an instant as "YYYY-MM-DD" and its time of day as
// "HH:MM:SS": how trades are dated.
std::string ChinaDayText(std::time_t instant);
std::string ChinaClockText(std::time_t instant);
