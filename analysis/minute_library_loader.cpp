#include "analysis/minute_library_loader.h"

#include <memory>

#include "recording/monitoring_files.h"
#include "analysis/shared_minute_library.h"

MinuteLibraryLoader::MinuteLibraryLoader(const StockDirectory& directory,
                                         SharedMinuteLibrary& target, MinuteLoadSettings settings,
                                         MinuteLoadListener* listener)
    : directory_(directory), target_(target), settings_(std::move(settings)), listener_(listener) {}

MinuteLibraryLoader::~MinuteLibraryLoader() {
    Stop();
}

void MinuteLibraryLoader::Start() {
    if (thread_.joinable()) return;
    auto library = std::make_shared<MinuteLibrary>();
    library->ResetWithDirectory(directory_);
    loading_ = true;
    thread_ = std::jthread([this, library = std::move(library)](std::stop_token stop) {
        for (const std::string& path : FindMonitoringFiles(settings_.pathPrefix)) {
            if (stop.stop_requested()) break;
            if (listener_ != nullptr) listener_->MinuteFileStarted(path);
            library->AddFile(path, stop);
        }
        if (!stop.stop_requested()) {
            target_.Replace(library);
            // Ended before the listener hears of it, so that a press in
            // answer to it starts a new load.
            loading_ = false;
            if (listener_ != nullptr) listener_->MinuteLoadEnded(library->LoadedCount());
        }
        loading_ = false;
    });
}

void MinuteLibraryLoader::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}
