#pragma once
// One line per request: local time with milliseconds, TAB, path with query,
// TAB, Referer (empty when none was sent).
#include <cstdio>
#include <mutex>
#include <string>

class RequestLog {
public:
    RequestLog() = default;
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Appends to path; false when it cannot be opened.
    bool Open(const std::string& path);
    void Write(const std::string& target, const std::string& referer);

private:
    std::mutex lock_;
    std::FILE* file_ = nullptr;
};
