#include "analysis/minute_library_loader.h"

#include <memory>

#include "analysis/monitoring_files.h"
#include "analysis/shared_minute_library.h"

MinuteLoadListener::~MinuteLoadListener() = default;

MinuteLibraryLoader::MinuteLibraryLoader(SharedMinuteLibrary& target, MinuteLoadListener& listener)
    : target_(target), listener_(listener) {}

MinuteLibraryLoader::~MinuteLibraryLoader() {
    Stop();
}

bool MinuteLibraryLoader::Start(const StockDirectory& directory, MinuteLoadSettings settings) {
    if (loading_.exchange(true)) return false;
    // A finished load's thread may still be returning from its listener call.
    thread_ = std::jthread();
    auto library = std::make_shared<MinuteLibrary>();
    library->ResetWithDirectory(directory);
    thread_ = std::jthread(
        [this, library = std::move(library), settings = std::move(settings)](std::stop_token stop) {
            for (const std::string& path : FindMonitoringFiles(settings.pathPrefix)) {
                if (stop.stop_requested()) break;
                listener_.MinuteFileStarted(path);
                library->AddFile(path, stop);
            }
            if (stop.stop_requested()) {
                loading_ = false;
                return;
            }
            target_.Replace(library);
            const std::string count = library->LoadedCount();
            // Cleared before the listener hears of the end, so that a new load
            // asked for in answer to it is not refused.
            loading_ = false;
            listener_.MinuteLoadFinished(count);
        });
    return true;
}

void MinuteLibraryLoader::Stop() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    loading_ = false;
}
