#pragma once
// One job at a time on a thread of its own, for a window whose commands read
// or scan files: Run waits for the job before it, then starts the new one.
// Stop asks the running job to end (its stop token) and waits for it; the
// destructor stops. Whoever runs jobs owns the BackgroundJob.
#include <functional>
#include <stop_token>
#include <thread>

class BackgroundJob {
public:
    BackgroundJob() = default;
    ~BackgroundJob() { Stop(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    void Run(std::function<void(std::stop_token)> job) {
        if (thread_.joinable()) thread_.join();
        thread_ = std::jthread(std::move(job));
    }
    void Stop() {
        if (!thread_.joinable()) return;
        thread_.request_stop();
        thread_.join();
    }

private:
    std::jthread thread_;
};
