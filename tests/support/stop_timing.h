#pragma once
// For the tests of "a stop ends it at once": while an OnlyTheStopIsPrompt
// lives, every other bound of a new download (connect, stall, file wait) is
// kOtherBounds, far beyond kPromptly, and a worker's request deadline is set
// to it by the test; so a stop that TimeOf measures under kPromptly was ended
// by the stop and nothing else. Without the stop the same test fails after
// kOtherBounds instead of passing late.
#include <chrono>

#include "common/http_downloader.h"

// A stop takes milliseconds; the bound only tells "stopped" from "hung on",
// generously for sanitizer builds on a busy machine.
inline constexpr std::chrono::milliseconds kPromptly{5000};
inline constexpr std::chrono::milliseconds kOtherBounds{60000};

class OnlyTheStopIsPrompt {
public:
    OnlyTheStopIsPrompt() {
        HttpDownloader::Limits limits;
        limits.textConnect = kOtherBounds;
        limits.textStall = kOtherBounds;
        limits.fileTimeout = kOtherBounds;
        HttpDownloader::SetDefaultLimits(limits);
    }
    ~OnlyTheStopIsPrompt() { HttpDownloader::SetDefaultLimits({}); }
    OnlyTheStopIsPrompt(const OnlyTheStopIsPrompt&) = delete;
    OnlyTheStopIsPrompt& operator=(const OnlyTheStopIsPrompt&) = delete;
};

// How long stop took to return.
template <typename Stop>
std::chrono::steady_clock::duration TimeOf(Stop&& stop) {
    const auto start = std::chrono::steady_clock::now();
    stop();
    return std::chrono::steady_clock::now() - start;
}
