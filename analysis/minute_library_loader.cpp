/*
 * Fills one fresh library per wanted day on a background thread, then hands the finished ones to
 * the target in a single Replace. Start creates the libraries on the caller's thread, and the
 * thread reads day number n into library number n. The stop token is looked at between days,
 * between files and within AddFile, and once more before Replace, so a stop seen by then publishes
 * nothing.
 */
#include "analysis/minute_library_loader.h"

#include <memory>

#include "analysis/shared_minute_library.h"
#include "recording/monitoring_files.h"

MinuteLibraryLoader::MinuteLibraryLoader(const StockDirectory& directory,
                                         SharedMinuteLibrary& target, MinuteLoadSettings settings,
                                         MinuteLoadListener* listener)
    : directory_(directory), target_(target), settings_(std::move(settings)), listener_(listener) {}

MinuteLibraryLoader::~MinuteLibraryLoader() {
    Stop();
}

void MinuteLibraryLoader::Start() {
    // A finished thread stays joinable until Stop joins it, so a second Start does nothing even
    // after the load has ended.
    if (thread_.joinable()) return;
    std::vector<std::shared_ptr<MinuteLibrary>> libraries;
    for (std::size_t day = 0; day < settings_.days.size(); ++day) {
        libraries.push_back(std::make_shared<MinuteLibrary>());
        libraries.back()->ResetWithDirectory(directory_);
    }
    // Set before the thread exists; set later, it could overwrite the false of a load that ended
    // at once.
    loading_ = true;
    thread_ = std::jthread([this, libraries = std::move(libraries)](std::stop_token stop) {
        if (settings_.prepare) settings_.prepare();
        std::vector<MinuteDay> days;
        const bool range = settings_.days.size() > 1;
        for (std::size_t day = 0; day < settings_.days.size() && !stop.stop_requested(); ++day) {
            const MinuteLoadDay& wanted = settings_.days[day];
            const std::vector<std::string> files = FindMonitoringFiles(wanted.pathPrefix);
            // With two days wanted and no files for the first, only the second reaches Replace.
            if (files.empty() && range) continue;
            for (const std::string& path : files) {
                if (stop.stop_requested()) break;
                if (listener_ != nullptr) listener_->MinuteFileStarted(path);
                libraries[day]->AddFile(path, stop);
            }
            if (stop.stop_requested()) break;
            days.push_back({wanted.date, libraries[day]});
            if (listener_ != nullptr)
                listener_->MinuteDayLoaded(wanted.date, libraries[day]->LoadedCount());
        }
        if (!stop.stop_requested()) {
            target_.Replace(std::move(days));
            // Ended before the listener hears of it, so that a press in
            // answer to it starts a new load.
            loading_ = false;
            if (listener_ != nullptr) listener_->MinuteLoadEnded();
        }
        loading_ = false;
    });
}

void MinuteLibraryLoader::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}
