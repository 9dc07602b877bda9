#pragma once
// The one HTTP client of both programs: a blocking GET into a text or a file,
// on libcurl. One object serves one thread at a time; any number of objects
// may transfer at once on different threads.
//
// Every request says "myie" as its user agent, asks for a fresh copy (no
// cache), follows a few redirects and goes through the proxy that the usual
// environment variables name. Only http and https addresses are fetched.
//
// A transfer "opens" when the final response's headers have arrived. A failure
// before that (empty or bad address, unknown host, refused connection, no
// answer within the connect time) is an open failure; a failure after it (cut
// connection, stall, stop request) ends the data: what arrived is kept and the
// result is 0. HTTP error statuses are not failures: their body is the data.
//
// A transfer is given up as stalled when nothing arrives for the stall time,
// and also when less than kMinBytesPerSecond arrived on average over a stall
// time (a server that drips a byte a second never stalls outright). A caller
// that works to a period (a poll) also sets a deadline for the whole transfer.
//
// Texts are bounded by what their kind of request can bring: a page (fund-flow
// list, settings page, minute history, money flow) by kPageTextBound, the
// default; a quote answer by what was asked (QuoteAnswerBound of quotes/).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "common/progress_view.h"

struct HttpTransfer;

class HttpDownloader {
public:
    static constexpr int kDone = 0;
    static constexpr int kCannotOpen = 201;    // no session, or (files) the URL cannot be opened
    static constexpr int kUrlNotOpened = 202;  // FetchText: the URL cannot be opened
    static constexpr int kOutOfMemory = 203;   // FetchText: the text grew past its bound
    static constexpr std::uint64_t kMinBytesPerSecond = 10;
    // Far above any real page (the largest, a fund-flow page, is under 100 KB),
    // small enough that a body that never ends costs little.
    static constexpr std::size_t kPageTextBound = std::size_t{4} << 20;

    // The bounds of a transfer. Texts are bounded so that a server that
    // accepts and never answers cannot hold a worker for long, yet a slow line
    // still gets its answer; files wait 200 s, long enough for a slow line. The
    // file size is far above any real file and far below what would fill a
    // desktop's disk.
    struct Limits {
        std::chrono::milliseconds textConnect{20000};
        std::chrono::milliseconds textStall{60000};
        std::chrono::milliseconds fileTimeout{200000};  // to connect, and the file's stall time
        std::size_t maxTextSize = kPageTextBound;
        std::uint64_t maxFileSize = std::uint64_t{1} << 30;
    };
    // The limits a new downloader starts with. Tests shorten them before they
    // start the workers that make downloaders of their own.
    static Limits DefaultLimits();
    static void SetDefaultLimits(const Limits& limits);

    // A stop request aborts a transfer in flight at once, also while it
    // connects or waits for an answer; the call then returns as after any
    // failure at that point (202 or 201 before the answer opened, else 0 with
    // what arrived). A call made after the stop request sends nothing.
    //
    // The memory of a large text goes back to the system when the text is
    // freed, also on a worker thread (see the first use in the source).
    explicit HttpDownloader(std::stop_token stop = {});
    virtual ~HttpDownloader();
    HttpDownloader(const HttpDownloader&) = delete;
    HttpDownloader& operator=(const HttpDownloader&) = delete;

    // GET into text (emptied first). 0, 201, 202 or 203. Each received block is
    // appended up to its first NUL byte. A text that would grow past the bound
    // ends the transfer at once with 203 and an empty text.
    int FetchText(const std::string& url, std::string& text);
    // As FetchText, but every byte is kept: for binary answers (pictures).
    int FetchBytes(const std::string& url, std::string& bytes);
    // GET into an open file at its current position, showing progress on view.
    // 0, or 201 when the URL cannot be opened, the file cannot be written or
    // the body grows past the file bound (what arrived stays in the file).
    int DownloadToFile(const std::string& url, std::FILE* file, ProgressView* view = nullptr);
    // Creates or empties path, then DownloadToFile into it; 0 without a request
    // when the file cannot be created.
    int DownloadToPath(const std::string& url, const std::string& path,
                       ProgressView* view = nullptr);
    // Content-Length of the transfer under way (or just finished), 0 if unknown.
    long ContentLength() const { return contentLength_; }
    // The value of a header of the last transfer's final answer, blanks
    // trimmed; name in any case; "" when the answer had none or never opened.
    std::string ResponseHeader(std::string_view name) const;
    // Whether the last transfer's body arrived whole: false after a cut,
    // stall, deadline or stop, when what was kept is only a beginning.
    bool LastBodyWhole() const { return lastBodyWhole_; }
    // Whether the stop token given at construction has been triggered.
    bool StopRequested() const { return stop_.stop_requested(); }
    void CloseHandles();

    // The Referer header sent with every request; empty sends none.
    void SetReferer(const std::string& referer) { referer_ = referer; }
    // The User-Agent of later requests, for a service that answers browsers
    // only; empty: "myie".
    void SetUserAgent(const std::string& userAgent) { userAgent_ = userAgent; }
    // Bounds of a text transfer: the time to connect, and the longest wait for
    // the next byte before the transfer is given up (shortened by tests).
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds stall);
    // The bound of the texts of later FetchText calls (kPageTextBound unless
    // the default limits say otherwise).
    void SetMaxTextSize(std::size_t bytes) { limits_.maxTextSize = bytes; }
    // The longest each later call may take as a whole, from its start to the
    // last byte; zero (the default) sets none. A transfer that reaches it ends
    // as on a stop request: 202 or 201 before the answer opened, else 0 with
    // what arrived.
    void SetDeadline(std::chrono::milliseconds duration) { deadline_ = duration; }

private:
    struct Handles;
    enum class Outcome { kNoSession, kNotOpened, kOpened };

    Outcome Run(const std::string& url, HttpTransfer& transfer);
    int Fetch(const std::string& url, std::string& text, bool cutAtNul);

    std::stop_token stop_;
    std::string referer_;
    std::string userAgent_;
    Limits limits_;
    bool lastBodyWhole_ = false;
    std::chrono::milliseconds deadline_{0};
    long contentLength_ = 0;
    std::string responseHeaders_;  // the header lines of the last final answer
    std::unique_ptr<Handles> handles_;
};
