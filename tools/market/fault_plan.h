#pragma once
// Faults the server plays on request, so tests can see how clients cope.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

enum class FaultKind {
    kNone,
    kSilent,       // the connection stays open and nothing is sent until the server stops
    kDrip,         // the answer comes a few bytes at a time
    kCut,          // the connection closes in the middle of the body
    kNotFound,     // a 404 page
    kServerError,  // a 500 page
    kEmpty,        // 200 with an empty body
    kGarbage,      // 200 with lines of random bytes
    kEndless,      // 200 with a body that never ends
};

// "none", "silent", "drip", "cut", "404", "500", "empty", "garbage", "endless".
std::optional<FaultKind> FaultKindNamed(std::string_view name);

struct Fault {
    FaultKind kind = FaultKind::kNone;
    std::string pathPrefix;  // requests whose path begins with it; empty: every service
    int count = -1;          // requests it still applies to; -1: until changed
    int dripBytes = 1;
    std::chrono::milliseconds dripInterval{1000};
};

class FaultPlan {
public:
    void Set(const Fault& fault);
    // The fault for a request to path (kind kNone when there is none); counts it down.
    Fault Take(std::string_view path);

private:
    std::mutex lock_;
    Fault fault_;
};

// Lines of random bytes (no NUL), about size bytes.
std::string GarbageText(std::size_t size, std::uint64_t seed);
