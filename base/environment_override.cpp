/*
 * Reads a duration from the environment, with the caller's value as the fallback.
 */
#include "base/environment_override.h"

#include <cstdlib>

#include "base/text_utils.h"

std::chrono::milliseconds MillisecondsOr(const char* name, std::chrono::milliseconds chosen) {
    constexpr int kShortest = 100;
    const char* wanted = std::getenv(name);
    // An unset variable counts as 0, which is below kShortest, so it gives chosen.
    const int milliseconds = wanted != nullptr ? ParseInt(wanted) : 0;
    if (milliseconds >= kShortest) return std::chrono::milliseconds(milliseconds);
    return chosen;
}
