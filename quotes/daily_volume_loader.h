#pragma once
// Keeps the last days' volumes of the followed stocks in the figures book,
// for the volume ratio of quotes from the first service. The history services
// ban addresses that scan the market, so it asks only for the codes the user
// follows (the poll list, at most a hundred), once a day each: whatever is
// followed and not yet loaded today is loaded at each look, a code whose
// history did not come is tried again after a while. Indexes have no ratio.
//
// Threads: Start and Stop on the owner's thread; the history, the codes and
// the book are called on the loader's thread. Stop ends a load in flight.
#include <chrono>
#include <functional>
#include <map>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "quotes/day_figures.h"

struct DailyVolumeLoaderSettings {
    // The last days of code, oldest first (the daily price history);
    // none when no service gave them. Blocks; ends at once on stop.
    using History =
        std::function<std::vector<DailyVolume>(const std::string& code, std::stop_token stop)>;

    History history;
    // The codes followed now.
    std::function<std::vector<std::string>()> codes;
    // Today's date in China, YYYY-MM-DD.
    std::function<std::string()> today;
    // From one look for codes to load to the next.
    std::chrono::milliseconds period{std::chrono::minutes(1)};
    // A code whose history did not come waits this long before it is asked again.
    std::chrono::milliseconds retryAfter{std::chrono::minutes(10)};
};

class DailyVolumeLoader {
public:
    // book outlives the loader.
    DailyVolumeLoader(DailyVolumeLoaderSettings settings, DayFiguresBook& book);
    ~DailyVolumeLoader();
    DailyVolumeLoader(const DailyVolumeLoader&) = delete;
    DailyVolumeLoader& operator=(const DailyVolumeLoader&) = delete;

    void Start();
    void Stop();

    // One look on the calling thread: the followed codes not loaded today.
    void LoadMissing(std::stop_token stop);

private:
    void Run(std::stop_token stop);

    const DailyVolumeLoaderSettings settings_;
    DayFiguresBook& book_;
    // Codes whose history did not come, and when they were asked.
    std::map<std::string, std::chrono::steady_clock::time_point> failed_;
    std::jthread thread_;
};
