#pragma once
// One libcurl transfer of the HTTP client, shared by HttpDownloader (one
// request at a time) and ParallelFetcher (several on kept-alive connections):
// the options every request carries, its bounds, and what happens to what
// arrives.
//
// A transfer "opens" when the final response's headers have arrived (the
// headers of a followed redirect do not count). A transfer is stalled when
// nothing arrived for the stall time, or less than
// HttpDownloader::kMinBytesPerSecond on average over a stall time.
#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The block size of text answers.
inline constexpr long kHttpTextBlockSize = 10240;

struct HttpTransfer {
    using Clock = std::chrono::steady_clock;

    long blockSize;
    std::chrono::milliseconds connectTimeout;
    std::chrono::milliseconds stallTimeout;
    std::function<void()> onOpened;
    std::function<bool(std::string_view)> onBlock;  // false ends the transfer

    CURL* easy = nullptr;
    long* contentLength = nullptr;  // set when opened: Content-Length, 0 if unknown
    bool opened = false;
    bool failed = false;  // a handler refused a block or threw
    bool redirecting = false;
    std::string headerLines{};  // of the latest answer (a redirect's are dropped)
    Clock::time_point deadline = Clock::time_point::max();
    Clock::time_point lastByte = Clock::now();
    Clock::time_point windowStart = Clock::now();
    std::uint64_t windowBytes = 0;  // arrived since windowStart

    // Starts the stall clock, when the request goes out; a duration above 0
    // is the longest the whole transfer may take from now.
    void StartClock(std::chrono::milliseconds duration = std::chrono::milliseconds(0));
    void Arrived(std::size_t bytes);
    bool Stalled();
    // How long a wait for the network may last: until the next look at the
    // clock (pollMilliseconds), or less when the deadline comes first; 0
    // once it has passed.
    int WaitMilliseconds(int pollMilliseconds) const;
};

// libcurl's global set-up and the allocator's, once per process, before the
// first handle.
void InitCurlOnce();

// Appends a received block of an answer (of a text answer only up to its
// first NUL byte: cutAtNul). False (text untouched, tooLong set) when the text
// would grow past bound or memory runs out.
bool AppendTextBlock(std::string& text, std::string_view block, std::size_t bound, bool& tooLong,
                     bool cutAtNul = true);

// The two headers that ask for a fresh copy; free with curl_slist_free_all.
curl_slist* NoCacheHeaders();

// Prepares easy for a GET of url into transfer: the "myie" user agent, the
// headers, the Referer (none when empty), http and https only, a few
// redirects, the proxy of the usual environment variables, the connect time
// and the block size of transfer. headers and transfer outlive the request.
void ConfigureTransfer(CURL* easy, const std::string& url, const std::string& referer,
                       curl_slist* headers, HttpTransfer& transfer);
