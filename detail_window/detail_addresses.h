#pragma once
// The addresses a detail window asks for: the minute history and the
// money-flow page from the settings page's templates, and the chart pictures.
// The code is percent-encoded where it goes in (a real code is letters and
// digits and stays as it is), so a key from a file cannot change the path.
#include <string>

// "[GP_DATA]" with every "***ID***" replaced by the code.
std::string MinuteHistoryAddress(const std::string& pattern, const std::string& code);

// "[GP_MONEY_DATA]" with "***ID***" the code, "***S_ID***" its last six
// characters and "***TM***" the minutes since 1970-01-01 00:00 UTC.
std::string MoneyFlowAddress(const std::string& pattern, const std::string& code,
                             long long minutesSinceEpoch);

enum class ChartKind { Daily, Weekly, Monthly };

// The chart service's root, the kind's path ("/newchart/daily/n/" ...), the
// code and ".gif".
std::string ChartPictureAddress(const std::string& serviceRoot, ChartKind kind,
                                const std::string& code);
