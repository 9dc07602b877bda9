/*
 * Appends one tab-separated line per request to a log file that stays open for the object's
 * lifetime; until Open succeeds, Write returns without doing anything.
 */
#include "tools/market/request_log.h"

#include <chrono>
#include <ctime>

RequestLog::~RequestLog() {
    if (file_ != nullptr) std::fclose(file_);
}

bool RequestLog::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "ab");
    return file_ != nullptr;
}

void RequestLog::Write(const std::string& target, const std::string& referer) {
    if (file_ == nullptr) return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder of the milliseconds since the epoch, 0 to 999, because strftime prints whole
    // seconds at most.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // Covers the print and the flush, so lines from concurrent requests stay whole.
    std::lock_guard lock(lock_);
    std::fprintf(file_, "%s.%03d\t%s\t%s\n", stamp, static_cast<int>(millis), target.c_str(),
                 referer.c_str());
    std::fflush(file_);
}
