#pragma once
// Quote services for the tests of whole-market passes: one that answers every
// code it is asked for, and one that holds every request without an answer
// until the object goes (or a generous bound passes), so a test can stop a
// worker in mid-request.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "tests/support/quote_test_lines.h"
#include "tests/support/test_http_server.h"

// Answers every request of pathPattern, whose codes follow the first '=',
// with lineOf(code) for each code asked, in order.
template <typename LineOf>
void ServeLinePerCode(TestHttpServer& server, const std::string& pathPattern, LineOf lineOf) {
    server.Handle(pathPattern,
                  [lineOf](const httplib::Request& request, httplib::Response& response) {
                      std::string answer, codes = request.path.substr(request.path.find('=') + 1);
                      for (std::size_t start = 0; start < codes.size();) {
                          const std::size_t comma = std::min(codes.find(',', start), codes.size());
                          answer += lineOf(codes.substr(start, comma - start)) + "\n";
                          start = comma + 1;
                      }
                      response.set_content(answer, "text/plain");
                  });
}

// Answers "/list=" with a quote line at price for every code asked, in order.
inline void ServeQuotes(TestHttpServer& server, double price = 10.5) {
    ServeLinePerCode(server, R"(/list=.*)", [price](const std::string& code) {
        return QuoteLine(code, "14:59:58", price);
    });
}

// Answers "/q=" as the second service, with TencentQuoteLine for every code
// asked, in order.
inline void ServeTencentQuotes(TestHttpServer& server, double price = 10.5) {
    ServeLinePerCode(server, R"(/q=.*)", [price](const std::string& code) {
        return TencentQuoteLine(code, "14:59:58", price);
    });
}

class HeldAnswers {
public:
    explicit HeldAnswers(TestHttpServer& server, const std::string& pathPattern = R"(/list=.*)") {
        server.Handle(pathPattern, [this](const httplib::Request&, httplib::Response& response) {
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
