/*
 * Runs one blocking GET at a time through libcurl and hands the body to a text or a file. The
 * public calls describe their timeouts and block handler in an HttpTransfer, and Run drives it on
 * fresh handles until it finishes, stalls, is stopped or its handler ends it. Run reports only
 * whether the answer opened; Fetch and DownloadToFile turn that into result codes. Content length,
 * headers and the whole-body flag stay in the object until the next request.
 */
#include "common/http_downloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <mutex>
#include <new>
#include <string_view>

#include "base/gbk_text.h"
#include "common/http_transfer.h"

namespace {

constexpr long kFileBlockSize = 15360;
// How often the transfer loop looks at the clock when nothing arrives; a stop
// request wakes it at once.
constexpr int kPollMilliseconds = 100;

// Guards defaultLimits, because downloaders on different threads read it as they are constructed.
std::mutex defaultLimitsMutex;
HttpDownloader::Limits defaultLimits;

// "%d / %d 字节", and "(%d%%)" after it once data flows; 64-bit, so the
// percentage of a large file never overflows.
std::string ProgressText(long long count, long long total, bool withPercentage) {
    static const std::string bytes = Gbk("字节");
    std::string text = std::to_string(count) + " / " + std::to_string(total) + " " + bytes;
    // The total must not be zero here; DownloadToFile passes at least 1. For example, 15360 of
    // 61440 gives 25%.
    if (withPercentage) text += "(" + std::to_string(count * 100 / total) + "%)";
    return text;
}

int ClampToInt(long long value) {
    // The view takes int, so sizes above INT_MAX are shown as INT_MAX while the real count goes on
    // in 64 bits.
    return static_cast<int>(std::min<long long>(value, INT_MAX));
}

// Whether the one transfer on multi ended with its whole body.
bool FinishedWell(CURLM* multi) {
    int left = 0;
    // Must run before the easy handle is removed from multi, as removal discards its pending
    // message. No DONE message means the transfer did not end by itself.
    while (const CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE) return message->data.result == CURLE_OK;
    return false;
}

}  // namespace

struct HttpDownloader::Handles {
    CURLM* multi = curl_multi_init();
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;

    // The easy handle goes before the multi handle, and the header list last, because libcurl does
    // not copy the list and the easy handle still points to it.
    ~Handles() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (multi != nullptr) curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }
};

HttpDownloader::Limits HttpDownloader::DefaultLimits() {
    std::lock_guard lock(defaultLimitsMutex);
    return defaultLimits;
}

void HttpDownloader::SetDefaultLimits(const Limits& limits) {
    std::lock_guard lock(defaultLimitsMutex);
    defaultLimits = limits;
}

// The limits are copied here, so a later SetDefaultLimits does not reach a downloader that already
// exists.
HttpDownloader::HttpDownloader(std::stop_token stop)
    : stop_(std::move(stop)), limits_(DefaultLimits()) {}

// Defined here because destroying handles_ needs the complete Handles type, which the header only
// declares.
HttpDownloader::~HttpDownloader() = default;

void HttpDownloader::CloseHandles() {
    handles_.reset();
}

void HttpDownloader::SetTimeouts(std::chrono::milliseconds connect,
                                 std::chrono::milliseconds stall) {
    limits_.textConnect = connect;
    limits_.textStall = stall;
}

HttpDownloader::Outcome HttpDownloader::Run(const std::string& url, HttpTransfer& transfer) {
    CloseHandles();
    contentLength_ = 0;
    lastBodyWhole_ = false;
    InitCurlOnce();
    handles_ = std::make_unique<Handles>();
    CURL* easy = handles_->easy;
    CURLM* multi = handles_->multi;
    if (easy == nullptr || multi == nullptr) {
        CloseHandles();
        return Outcome::kNoSession;
    }

    // Lets the transfer store the length in this object while it runs, so that DownloadToFile's
    // opening handler can already read ContentLength().
    transfer.contentLength = &contentLength_;
    handles_->headers = NoCacheHeaders();
    ConfigureTransfer(easy, url, referer_, handles_->headers, transfer);
    if (!userAgent_.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());

    // The easy handle runs on a multi handle of its own only so that a stop
    // request can wake the wait for the network at once.
    curl_multi_add_handle(multi, easy);
    {
        // If the stop was already requested, this runs at once and the loop below sends nothing.
        // Leaving the block unregisters the callback and waits for one running on another thread,
        // so it cannot touch multi after CloseHandles frees it.
        std::stop_callback wake(stop_, [multi] { curl_multi_wakeup(multi); });
        transfer.StartClock(deadline_);
        // Starts at 1 so that a stop before the first perform does not look like a finished
        // transfer. Zero is reached only when curl has nothing left to run; after a stop, stall or
        // used-up wait, lastBodyWhole_ stays false.
        int running = 1;
        while (!stop_.stop_requested()) {
            if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0) break;
            if (transfer.Stalled()) break;
            const int wait = transfer.WaitMilliseconds(kPollMilliseconds);
            if (wait == 0) break;
            if (curl_multi_poll(multi, nullptr, 0, wait, nullptr) != CURLM_OK) break;
        }
        if (running == 0) lastBodyWhole_ = FinishedWell(multi);
    }
    curl_multi_remove_handle(multi, easy);
    CloseHandles();
    responseHeaders_.clear();
    if (transfer.opened) responseHeaders_ = std::move(transfer.headerLines);
    return transfer.opened ? Outcome::kOpened : Outcome::kNotOpened;
}

std::string HttpDownloader::ResponseHeader(std::string_view name) const {
    std::string_view lines = responseHeaders_;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        // The last line may lack a newline; then the rest is dropped and the loop ends.
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        const std::size_t colon = line.find(':');
        // A line without a colon, such as the status line, is skipped. Only the first colon
        // splits, so a value like "10:30:00" stays whole, and the first matching header wins.
        if (colon != std::string_view::npos && GbkCompareNoCase(line.substr(0, colon), name) == 0)
            return TrimAscii(line.substr(colon + 1));
    }
    return {};
}

int HttpDownloader::FetchText(const std::string& url, std::string& text) {
    return Fetch(url, text, true);
}

int HttpDownloader::FetchBytes(const std::string& url, std::string& bytes) {
    return Fetch(url, bytes, false);
}

int HttpDownloader::Fetch(const std::string& url, std::string& text, bool cutAtNul) {
    text.clear();
    bool tooLong = false;
    HttpTransfer transfer{kHttpTextBlockSize, limits_.textConnect, limits_.textStall, nullptr,
                          [&](std::string_view block) {
                              return AppendTextBlock(text, block, limits_.maxTextSize, tooLong,
                                                     cutAtNul);
                          }};
    const Outcome outcome = Run(url, transfer);
    // Checked before the outcome, because a text that outgrew its bound comes from an answer that
    // did open. The swap gives the memory back, where clear would keep the capacity.
    if (tooLong) {
        std::string().swap(text);
        return kOutOfMemory;
    }
    if (outcome == Outcome::kNoSession) return kCannotOpen;
    if (outcome == Outcome::kNotOpened) {
        text.clear();
        return kUrlNotOpened;
    }
    return kDone;
}

int HttpDownloader::DownloadToFile(const std::string& url, std::FILE* file, ProgressView* view) {
    long long total = 0;
    long long count = 0;
    const std::uint64_t bound = limits_.maxFileSize;
    HttpTransfer transfer{kFileBlockSize, limits_.fileTimeout, limits_.fileTimeout,
                          [&] {
                              if (view == nullptr) return;
                              // An unknown length is 0, and raising it to 1 keeps the percentage
                              // from dividing by zero.
                              total = std::max(1L, ContentLength());
                              view->SetRange(ClampToInt(total));
                              view->SetStatusText(ProgressText(0, total, false));
                          },
                          [&](std::string_view block) {
                              // Subtracting from the bound avoids an overflowing sum. With a bound
                              // of 100 and 90 bytes written, a block of 10 passes and one of 11
                              // ends the transfer before any of it is written.
                              if (block.size() > bound - std::min<std::uint64_t>(bound, count))
                                  return false;
                              if (std::fwrite(block.data(), 1, block.size(), file) != block.size())
                                  return false;
                              count += static_cast<long long>(block.size());
                              if (view != nullptr) {
                                  view->SetPosition(ClampToInt(count));
                                  view->SetStatusText(ProgressText(count, total, true));
                              }
                              return true;
                          }};
    const Outcome outcome = Run(url, transfer);
    // Unlike Fetch, this also looks at transfer.failed, so an answer that opened can still give
    // 201.
    if (outcome != Outcome::kOpened || transfer.failed) return kCannotOpen;
    return kDone;
}

int HttpDownloader::DownloadToPath(const std::string& url, const std::string& path,
                                   ProgressView* view) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return kDone;
    const int result = DownloadToFile(url, file, view);
    std::fclose(file);
    return result;
}
