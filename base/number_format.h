#pragma once
// Numbers as the program writes and shows them, never in the user's locale
// (Qt takes LC_NUMERIC from the environment, where printf would write a
// decimal comma).
#include <string>

// printf's "%.Nf": value with decimals digits after a point.
std::string FormatFixed(double value, int decimals);
// The same appended to text, for writers of many numbers.
void AppendFixed(std::string& text, double value, int decimals);
