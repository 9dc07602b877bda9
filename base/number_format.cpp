/*
 * Formats numbers through std::to_chars, which takes no notice of the locale.
 */
#include "base/number_format.h"

#include <charconv>

std::string FormatFixed(double value, int decimals) {
    std::string text;
    AppendFixed(text, value, decimals);
    return text;
}

void AppendFixed(std::string& text, double value, int decimals) {
    // Room for the largest double in fixed notation.
    char digits[400];
    // to_chars writes no terminating zero, so result.ptr marks the end of the digits.
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    text.append(digits, result.ptr);
}
