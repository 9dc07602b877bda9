#pragma once
// The launcher's update: fetch the settings page from the update server, keep
// it as data/main.htm and bring every file of its update list up to date.
// Runs on the calling thread (UpdateWorker gives it one of its own); progress
// goes to a ProgressView.
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "common/progress_view.h"
#include "common/update_list.h"

struct UpdateSettings {
    // The update server's root; unset: "[UPDATE_SERVER]" of the program
    // folder's settings, read once the folder is current. Empty: none.
    std::optional<std::string> server;
};

class Updater {
public:
    static constexpr int kVersion = 201;

    Updater(UpdateSettings settings, ProgressView& view, std::stop_token stop)
        : settings_(std::move(settings)), view_(view), stop_(std::move(stop)) {}

    // Makes the program folder current and updates from the server (none
    // when empty). A stop request ends it early.
    void Run();

    // Paths below the program folder.
    static constexpr const char* kPagePath = kSettingsPagePath;
    static constexpr const char* kDownloadPath = "data/data_tmp.dat";
    static constexpr const char* kExtractPath = "data/data_tmp.unz";

private:
    // The page when it was fresh and could be stored, else "".
    std::string FetchPage(const std::string& server);
    void UpdateListedFiles(const std::string& page);
    void BringUpToDate(const UpdateEntry& entry);

    const UpdateSettings settings_;
    ProgressView& view_;
    std::stop_token stop_;
    std::string folder_;
};

// The update's progress and its end, told on the worker's thread.
class UpdateListener : public ProgressView {
public:
    // The update ran to its end (a stopped update never does): the main
    // program may start.
    virtual void UpdateFinished() = 0;
};

// The update on a thread of its own. Whoever starts it owns it; destroying
// it stops the update, also in the middle of a transfer.
class UpdateWorker {
public:
    // listener outlives the worker.
    UpdateWorker(UpdateSettings settings, UpdateListener& listener)
        : settings_(std::move(settings)), listener_(listener) {}
    ~UpdateWorker() { Stop(); }
    UpdateWorker(const UpdateWorker&) = delete;
    UpdateWorker& operator=(const UpdateWorker&) = delete;

    // Starts the update (once).
    void Start();
    // Ends the update at once and waits for the thread.
    void Stop();

private:
    const UpdateSettings settings_;
    UpdateListener& listener_;
    std::jthread thread_;
};
