#pragma once
// A quote service that holds every request without an answer until the
// object goes (or a generous bound passes), so a test can stop a worker in
// mid-request.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "tests/support/test_http_server.h"

class HeldAnswers {
public:
    explicit HeldAnswers(TestHttpServer& server) {
        server.Handle(R"(/list=.*)", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
            response.set_content("", "text/plain");
        });
    }
    ~HeldAnswers() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }
    HeldAnswers(const HeldAnswers&) = delete;
    HeldAnswers& operator=(const HeldAnswers&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};
