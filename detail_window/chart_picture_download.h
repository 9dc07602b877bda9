#pragma once
// Fetches one chart picture of a stock on a thread of its own, as bytes, from
// the chart service ("[CHART_SERVICE]"), with the quote service's Referer
// ("[QUOTE_REFERER]"): the pictures belong to the same provider.
//
// Threads: Start and Stop on the owner's thread; done is called on the
// download's thread, and never once Stop (or the next Start) has returned.
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

#include "detail_window/detail_addresses.h"

class ChartPictureDownload {
public:
    // The answer's bytes, or empty when the address could not be fetched.
    using Done = std::function<void(std::string bytes)>;

    ChartPictureDownload() = default;
    ~ChartPictureDownload();
    ChartPictureDownload(const ChartPictureDownload&) = delete;
    ChartPictureDownload& operator=(const ChartPictureDownload&) = delete;

    // Ends the download under way, then fetches the picture of kind for code.
    void Start(ChartKind kind, const std::string& code, Done done);
    // Ends the download under way at once.
    void Stop();

private:
    std::jthread thread_;
};
