#pragma once
// The launcher's update: fetch the settings page from the update server, keep
// it as data/main.htm and bring every file of its update list up to date.
// Everything runs on one worker; progress goes to a ProgressView.
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

#include "common/progress_view.h"
#include "launcher/update_list.h"

class Updater {
public:
    static constexpr int kVersion = 201;

    Updater(ProgressView& view, std::stop_token stop) : view_(view), stop_(std::move(stop)) {}

    // Makes the program folder current and updates from the server named by
    // "[UPDATE_SERVER]" (none when empty). A stop request ends it early.
    void Run();

    // Paths below the program folder.
    static constexpr const char* kPagePath = "data/main.htm";
    static constexpr const char* kDownloadPath = "data/data_tmp.dat";
    static constexpr const char* kExtractPath = "data/data_tmp.unz";

private:
    // The page when it was fresh and could be stored, else "".
    std::string FetchPage(const std::string& server);
    void UpdateListedFiles(const std::string& page);
    void BringUpToDate(const UpdateEntry& entry);

    ProgressView& view_;
    std::stop_token stop_;
    std::string folder_;
};

// Runs an Updater on its own thread, then calls finished on that thread. The
// thread's stop request (on destruction of the result) cancels the update.
std::jthread StartUpdate(ProgressView& view, std::function<void()> finished);
