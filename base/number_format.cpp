#include "base/number_format.h"

#include <charconv>

std::string FormatFixed(double value, int decimals) {
    // Room for the largest double in fixed notation.
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}
