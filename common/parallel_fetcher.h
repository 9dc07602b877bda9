#pragma once
// Many GETs of one worker with a few in flight at once, over connections that
// are kept alive between requests, the answers handed over in the order of the
// addresses: a pass over the whole market costs the service's latency once per
// few requests, not once per request, and its rows still come in order.
//
// The requests carry what HttpDownloader's do (user agent, no cache, Referer,
// proxy) and keep its limits (connect, stall and text size, the defaults of
// HttpDownloader::DefaultLimits when the fetcher is made). A stop request ends
// every transfer in flight at once. One object serves one thread at a time.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "common/http_downloader.h"

class ParallelFetcher {
public:
    static constexpr int kDefaultInFlight = 4;

    // inFlight: the most requests under way at once, and the most connections.
    explicit ParallelFetcher(std::stop_token stop = {}, int inFlight = kDefaultInFlight);
    ~ParallelFetcher();
    ParallelFetcher(const ParallelFetcher&) = delete;
    ParallelFetcher& operator=(const ParallelFetcher&) = delete;

    // The Referer header sent with every request; empty sends none.
    void SetReferer(const std::string& referer) { referer_ = referer; }
    // The bound of each answer's text, as HttpDownloader::SetMaxTextSize.
    void SetMaxTextSize(std::size_t bytes) { limits_.maxTextSize = bytes; }
    // The longest each request may take from its start, as
    // HttpDownloader::SetDeadline; zero (the default) sets none.
    void SetDeadline(std::chrono::milliseconds duration) { deadline_ = duration; }

    // Called on the fetching thread for each address, in their order: its
    // index, FetchText's result (0; 202 when no answer opened, 201 without a
    // session, 203 when the text grew past its bound: text empty) and the
    // answer, which the handler may take. false ends the run there.
    using AnswerHandler = std::function<bool(std::size_t index, int result, std::string& text)>;

    // Fetches every address. Returns false when a stop request or the handler
    // ended the run: answers not yet handed over are dropped, transfers in
    // flight end at once, and a run asked for after the stop sends nothing.
    bool FetchAll(const std::vector<std::string>& urls, const AnswerHandler& onAnswer);

    // Connections opened so far; a request on a kept-alive one adds none.
    long ConnectionsOpened() const { return connectionsOpened_; }

private:
    struct Slot;
    struct Answer;
    void Start(Slot& slot, std::size_t index, const std::string& url);
    Answer Finish(Slot& slot);

    std::stop_token stop_;
    int inFlight_;
    std::string referer_;
    HttpDownloader::Limits limits_;
    std::chrono::milliseconds deadline_{0};
    long connectionsOpened_ = 0;
    struct Handles;
    std::unique_ptr<Handles> handles_;
};
