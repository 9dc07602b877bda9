#include "common/http_transfer.h"

#include <malloc.h>

#include <algorithm>
#include <mutex>
#include <new>

#include "base/gbk_text.h"
#include "common/http_downloader.h"

namespace {

// Header lines kept for HttpDownloader::ResponseHeader; far more than any real
// answer sends.
constexpr std::size_t kMaxKeptHeaderBytes = 64 * 1024;

constexpr long kMaxRedirects = 5;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           GbkCompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// The answer has opened: its length is known and the receiver may prepare.
bool Open(HttpTransfer& transfer) {
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (transfer.contentLength != nullptr)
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

void HttpTransfer::StartClock(std::chrono::milliseconds duration) {
    const Clock::time_point now = Clock::now();
    lastByte = windowStart = now;
    windowBytes = 0;
    deadline = duration.count() > 0 ? now + duration : Clock::time_point::max();
}

int HttpTransfer::WaitMilliseconds(int pollMilliseconds) const {
    if (deadline == Clock::time_point::max()) return pollMilliseconds;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, pollMilliseconds));
}

void HttpTransfer::Arrived(std::size_t bytes) {
    lastByte = Clock::now();
    windowBytes += bytes;
}

bool HttpTransfer::Stalled() {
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

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // glibc raises its threshold for mapped blocks to the largest block
        // freed, up to 32 MiB, and never trims the top of a thread's arena
        // (malloc_trim does not reach it either), so the text of a body that
        // runs to its bound on a worker would stay with the process. A fixed
        // threshold gives every large text back when it is freed.
        constexpr int kMappedBlockSize = 1 << 20;
        mallopt(M_MMAP_THRESHOLD, kMappedBlockSize);
    });
}

bool AppendTextBlock(std::string& text, std::string_view block, std::size_t bound, bool& tooLong,
                     bool cutAtNul) {
    if (cutAtNul) block = block.substr(0, block.find('\0'));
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
}

curl_slist* NoCacheHeaders() {
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    return curl_slist_append(headers, "Pragma: no-cache");
}

void ConfigureTransfer(CURL* easy, const std::string& url, const std::string& referer,
                       curl_slist* headers, HttpTransfer& transfer) {
    transfer.easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "myie");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_REFERER, referer.empty() ? nullptr : referer.c_str());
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
}
