/*
 * Runs a background thread that looks through the followed codes once a period and puts their
 * daily volumes into the figures book. The book itself tells what is left to do: a code loaded
 * under another date than today's is due again, so a new day needs no reset. LoadMissing uses
 * failed_ without a lock, so it must not be called while the thread runs.
 */
#include "quotes/daily_volume_loader.h"

#include <condition_variable>
#include <mutex>
#include <set>

#include "quotes/stock_code.h"

DailyVolumeLoader::DailyVolumeLoader(DailyVolumeLoaderSettings settings, DayFiguresBook& book)
    : settings_(std::move(settings)), book_(book) {}

DailyVolumeLoader::~DailyVolumeLoader() {
    Stop();
}

void DailyVolumeLoader::Start() {
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void DailyVolumeLoader::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void DailyVolumeLoader::Run(std::stop_token stop) {
    std::mutex lock;
    std::condition_variable_any stopped;
    while (!stop.stop_requested()) {
        LoadMissing(stop);
        std::unique_lock guard(lock);
        // The mutex guards no data; the wait merely needs one. As the predicate is always false,
        // the wait lasts the full period unless a stop is requested, which ends it at once.
        stopped.wait_for(guard, stop, settings_.period, [] { return false; });
    }
}

void DailyVolumeLoader::LoadMissing(std::stop_token stop) {
    const std::string today = settings_.today();
    const auto now = std::chrono::steady_clock::now();
    std::set<std::string> asked;
    for (const std::string& code : settings_.codes()) {
        if (stop.stop_requested()) return;
        if (IsMarketIndexCode(code) || !asked.insert(code).second) continue;
        if (book_.VolumesLoadedOn(code) == today) continue;
        const auto failed = failed_.find(code);
        if (failed != failed_.end() && now - failed->second < settings_.retryAfter) continue;
        std::vector<DailyVolume> days = settings_.history(code, stop);
        // A history cut off by the stop may be empty or partial, so it is neither noted as a
        // failure nor stored.
        if (stop.stop_requested()) return;
        if (days.empty()) {
            failed_[code] = now;
            continue;
        }
        failed_.erase(code);
        book_.SetDailyVolumes(code, std::move(days), today);
    }
}
