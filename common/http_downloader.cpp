#include "common/http_downloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <mutex>
#include <new>
#include <string_view>

#include "base/gbk_text.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 5;
constexpr long kTextBlockSize = 10240;
constexpr long kFileBlockSize = 15360;
// How often the transfer loop looks at the clock when nothing arrives; a stop
// request wakes it at once.
constexpr int kPollMilliseconds = 100;
// Header lines kept for ResponseHeader; far more than any real answer sends.
constexpr std::size_t kMaxKeptHeaderBytes = 64 * 1024;

std::mutex defaultLimitsMutex;
HttpDownloader::Limits defaultLimits;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           GbkCompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// "%d / %d 字节", and "(%d%%)" after it once data flows; 64-bit, so the
// percentage of a large file never overflows.
std::string ProgressText(long long count, long long total, bool withPercentage) {
    static const std::string bytes = Gbk("字节");
    std::string text = std::to_string(count) + " / " + std::to_string(total) + " " + bytes;
    if (withPercentage) text += "(" + std::to_string(count * 100 / total) + "%)";
    return text;
}

int ClampToInt(long long value) {
    return static_cast<int>(std::min<long long>(value, INT_MAX));
}

}  // namespace

struct HttpDownloader::Handles {
    CURLM* multi = curl_multi_init();
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;

    ~Handles() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (multi != nullptr) curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }
};

// One request: its bounds, what to do with what arrives, and its progress.
struct HttpTransfer {
    long blockSize;
    std::chrono::milliseconds connectTimeout;
    std::chrono::milliseconds stallTimeout;
    std::function<void()> onOpened;
    std::function<bool(std::string_view)> onBlock;  // false ends the transfer

    CURL* easy = nullptr;
    long* contentLength = nullptr;
    bool opened = false;
    bool failed = false;  // a handler refused a block or threw
    bool redirecting = false;
    std::string headerLines{};  // of the latest answer (a redirect's are dropped)
    Clock::time_point lastByte = Clock::now();
    Clock::time_point windowStart = Clock::now();
    std::uint64_t windowBytes = 0;  // arrived since windowStart

    void Arrived(std::size_t bytes) {
        lastByte = Clock::now();
        windowBytes += bytes;
    }
    // Nothing for a stall time, or too little over the last stall time.
    bool Stalled() {
        const Clock::time_point now = Clock::now();
        if (now - lastByte > stallTimeout) return true;
        if (now - windowStart < stallTimeout) return false;
        const auto milliseconds = static_cast<std::uint64_t>(stallTimeout.count());
        const std::uint64_t needed =
            std::max<std::uint64_t>(1, HttpDownloader::kMinBytesPerSecond * milliseconds / 1000);
        if (windowBytes < needed) return true;
        windowStart = now;
        windowBytes = 0;
        return false;
    }
};

namespace {

// The answer has opened: its length is known and the receiver may prepare.
bool Open(HttpTransfer& transfer) {
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    *transfer.contentLength = length > 0 ? static_cast<long>(length) : 0;
    transfer.opened = true;
    try {
        if (transfer.onOpened) transfer.onOpened();
        return true;
    } catch (...) {
        transfer.failed = true;
        return false;
    }
}

// libcurl hands every header line here, those of redirects too. The blank line
// that ends the final response's headers opens the transfer.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<HttpTransfer*>(context);
    const std::string_view line(data, size * count);
    transfer.Arrived(line.size());
    if (StartsWithNoCase(line, "HTTP/")) {
        transfer.redirecting = false;
        transfer.headerLines.clear();
    } else if (StartsWithNoCase(line, "Location:")) {
        transfer.redirecting = true;
    } else if ((line == "\r\n" || line == "\n") && !transfer.opened) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        const bool followed = transfer.redirecting && status / 100 == 3;
        if (status >= 200 && !followed && !Open(transfer)) return 0;
    }
    if (transfer.headerLines.size() + line.size() <= kMaxKeptHeaderBytes)
        transfer.headerLines.append(line);
    return line.size();
}

size_t OnBodyBlock(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<HttpTransfer*>(context);
    const std::string_view block(data, size * count);
    transfer.Arrived(block.size());
    if (!transfer.opened && !Open(transfer)) return 0;
    try {
        if (transfer.onBlock(block)) return block.size();
    } catch (...) {
    }
    transfer.failed = true;
    return 0;
}

}  // namespace

HttpDownloader::Limits HttpDownloader::DefaultLimits() {
    std::lock_guard lock(defaultLimitsMutex);
    return defaultLimits;
}

void HttpDownloader::SetDefaultLimits(const Limits& limits) {
    std::lock_guard lock(defaultLimitsMutex);
    defaultLimits = limits;
}

HttpDownloader::HttpDownloader(std::stop_token stop)
    : stop_(std::move(stop)), limits_(DefaultLimits()) {}

HttpDownloader::~HttpDownloader() = default;

void HttpDownloader::CloseHandles() {
    handles_.reset();
}

std::string HttpDownloader::ResponseHeader(std::string_view name) const {
    std::string_view lines = responseHeaders_;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && GbkCompareNoCase(line.substr(0, colon), name) == 0)
            return TrimAscii(line.substr(colon + 1));
    }
    return {};
}

void HttpDownloader::SetTimeouts(std::chrono::milliseconds connect,
                                 std::chrono::milliseconds stall) {
    limits_.textConnect = connect;
    limits_.textStall = stall;
}

HttpDownloader::Outcome HttpDownloader::Run(const std::string& url, HttpTransfer& transfer) {
    CloseHandles();
    contentLength_ = 0;
    responseHeaders_.clear();
    InitCurlOnce();
    handles_ = std::make_unique<Handles>();
    CURL* easy = handles_->easy;
    CURLM* multi = handles_->multi;
    if (easy == nullptr || multi == nullptr) {
        CloseHandles();
        return Outcome::kNoSession;
    }

    transfer.easy = easy;
    transfer.contentLength = &contentLength_;
    handles_->headers = curl_slist_append(handles_->headers, "Cache-Control: no-cache");
    handles_->headers = curl_slist_append(handles_->headers, "Pragma: no-cache");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "myie");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handles_->headers);
    if (!referer_.empty()) curl_easy_setopt(easy, CURLOPT_REFERER, referer_.c_str());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);  // a proxy's tunnel answer
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(transfer.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, transfer.blockSize);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBodyBlock);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);

    // The easy handle runs on a multi handle of its own only so that a stop
    // request can wake the wait for the network at once.
    curl_multi_add_handle(multi, easy);
    {
        std::stop_callback wake(stop_, [multi] { curl_multi_wakeup(multi); });
        transfer.lastByte = transfer.windowStart = Clock::now();
        int running = 1;
        while (!stop_.stop_requested()) {
            if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0) break;
            if (transfer.Stalled()) break;
            if (curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK) break;
        }
    }
    curl_multi_remove_handle(multi, easy);
    CloseHandles();
    if (transfer.opened) responseHeaders_ = std::move(transfer.headerLines);
    return transfer.opened ? Outcome::kOpened : Outcome::kNotOpened;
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
    HttpTransfer transfer{kTextBlockSize, limits_.textConnect, limits_.textStall, nullptr,
                          [&](std::string_view block) {
                              if (cutAtNul) block = block.substr(0, block.find('\0'));
                              const std::size_t bound = limits_.maxTextSize;
                              if (block.size() > bound - std::min(bound, text.size())) {
                                  tooLong = true;
                                  return false;
                              }
                              try {
                                  text.append(block);
                              } catch (const std::bad_alloc&) {
                                  tooLong = true;
                                  return false;
                              }
                              return true;
                          }};
    const Outcome outcome = Run(url, transfer);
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
                              total = std::max(1L, ContentLength());
                              view->SetRange(ClampToInt(total));
                              view->SetStatusText(ProgressText(0, total, false));
                          },
                          [&](std::string_view block) {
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
