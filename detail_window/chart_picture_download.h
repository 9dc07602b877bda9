#pragma once
// Fetches one chart picture of a stock on a thread of its own, as bytes, from
// the chart service ("[CHART_SERVICE]"), with the quote service's Referer
// ("[QUOTE_REFERER]"): the pictures belong to the same provider.
//
// Threads: Start and Stop on the owner's thread; done is called on the
// download's thread, and never for a download that Stop (or the next Start)
// has ended.
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "detail_window/detail_addresses.h"

struct ChartPictureSettings {
    // The chart service and the Referer; unset: their service settings, read
    // when a download starts.
    std::optional<std::string> service;
    std::optional<std::string> referer;
};

class ChartPictureDownload {
public:
    // The number Start gave the download, and the answer's bytes (empty when
    // the address could not be fetched).
    using Done = std::function<void(int request, std::string bytes)>;

    ChartPictureDownload(ChartPictureSettings settings, Done done);
    ~ChartPictureDownload();
    ChartPictureDownload(const ChartPictureDownload&) = delete;
    ChartPictureDownload& operator=(const ChartPictureDownload&) = delete;

    // Ends the download under way, then fetches the picture of kind for code;
    // the new download's number, one more than the one before.
    int Start(ChartKind kind, const std::string& code);
    // Ends the download under way at once.
    void Stop();

private:
    const ChartPictureSettings settings_;
    const Done done_;
    int request_ = 0;
    std::jthread thread_;
};
