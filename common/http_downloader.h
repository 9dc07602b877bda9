#pragma once
// The one HTTP client of both programs: a blocking GET into a text or a file,
// on libcurl. One object serves one thread at a time; any number of objects
// may transfer at once on different threads.
#include <chrono>
#include <cstdio>
#include <stop_token>
#include <string>

#include "common/progress_view.h"

class HttpDownloader {
public:
    static constexpr int kDone = 0;
    static constexpr int kCannotOpen = 201;    // no session, or (files) the URL cannot be opened
    static constexpr int kUrlNotOpened = 202;  // FetchText: the URL cannot be opened
    static constexpr int kOutOfMemory = 203;   // FetchText: the text grew past its bound

    // A stop request aborts a transfer in flight within a fraction of a second.
    explicit HttpDownloader(std::stop_token stop = {});
    virtual ~HttpDownloader();
    HttpDownloader(const HttpDownloader&) = delete;
    HttpDownloader& operator=(const HttpDownloader&) = delete;

    // GET into text (emptied first). 0, 201, 202 or 203; an error status's body
    // is returned as data; a transfer cut short keeps what arrived and gives 0.
    int FetchText(const std::string& url, std::string& text);
    // GET into an open file at its current position, showing progress on view.
    int DownloadToFile(const std::string& url, std::FILE* file, ProgressView* view = nullptr);
    // Creates or empties path, then DownloadToFile into it; 0 without a request
    // when the file cannot be created.
    int DownloadToPath(const std::string& url, const std::string& path,
                       ProgressView* view = nullptr);
    // Content-Length of the transfer under way (or just finished), 0 if unknown.
    long ContentLength() const;
    void CloseHandles();

    // The Referer header sent with every request; empty sends none.
    void SetReferer(const std::string& referer) { referer_ = referer; }
    // Bounds of a text transfer (shortened by tests).
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds stall);
    void SetMaxTextSize(std::size_t bytes) { maxTextSize_ = bytes; }

private:
    struct Handles;

    std::stop_token stop_;
    std::string referer_;
    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds stallTimeout_;
    std::size_t maxTextSize_;
    Handles* handles_ = nullptr;
};
