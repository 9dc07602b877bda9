// ParallelFetcher: answers in the order of the addresses while several
// requests are under way, connections kept alive, HttpDownloader's limits on
// every transfer, and a stop that ends the run at once.
#include "common/parallel_fetcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "tests/support/market_process.h"
#include "tests/support/misbehaving_routes.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Received {
    std::size_t index;
    int result;
    std::string text;
};

std::vector<Received> FetchAll(ParallelFetcher& fetcher, const std::vector<std::string>& urls,
                               bool* completed = nullptr) {
    std::vector<Received> received;
    const bool done = fetcher.FetchAll(urls, [&](std::size_t index, int result, std::string& text) {
        received.push_back({index, result, text});
        return true;
    });
    if (completed != nullptr) *completed = done;
    return received;
}

TEST(ParallelFetcherTest, AnswersComeInOrderWhileFourRequestsAreUnderWay) {
    TestHttpServer server;
    // The first answer waits until the three after it have been asked for: a
    // fetcher that asked one at a time would never get past it.
    std::mutex mutex;
    std::condition_variable seen;
    bool othersSeen = false;
    server.Handle("/first", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        seen.wait_for(lock, 10s, [&] { return server.RequestCount() >= 4; });
        othersSeen = server.RequestCount() >= 4;
        response.set_content("first", "text/plain");
    });
    for (const char* path : {"/b", "/c", "/d", "/e", "/f"}) server.Serve(path, path);
    std::thread nudge([&] {
        Eventually([&] { return server.RequestCount() >= 4; }, 10s);
        seen.notify_all();
    });
    ParallelFetcher fetcher;
    const std::vector<std::string> urls = {server.Url("/first"), server.Url("/b"),
                                           server.Url("/c"),     server.Url("/d"),
                                           server.Url("/e"),     server.Url("/f")};
    const std::vector<Received> received = FetchAll(fetcher, urls);
    nudge.join();

    EXPECT_TRUE(othersSeen);
    const std::vector<std::string> texts = {"first", "/b", "/c", "/d", "/e", "/f"};
    ASSERT_EQ(received.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(received[i].index, i);
        EXPECT_EQ(received[i].result, HttpDownloader::kDone);
        EXPECT_EQ(received[i].text, texts[i]);
    }
    // This server closes every connection after one answer: each request
    // needed a new one, and the fetcher made them.
    EXPECT_EQ(fetcher.ConnectionsOpened(), 6);
}

TEST(ParallelFetcherTest, RequestsCarryTheHeadersOfTheHttpClient) {
    TestHttpServer server;
    server.Serve("/a", "x");
    ParallelFetcher fetcher;
    fetcher.SetReferer("https://finance.example/");
    FetchAll(fetcher, {server.Url("/a")});
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].referer, "https://finance.example/");
    EXPECT_EQ(server.Requests()[0].userAgent, "myie");
}

TEST(ParallelFetcherTest, ConnectionsAreKeptAliveBetweenRequests) {
    MarketProcess market;
    ASSERT_TRUE(market.Started());
    std::vector<std::string> urls;
    for (int i = 0; i < 40; ++i) urls.push_back(market.Base() + "/list=sh600000");
    ParallelFetcher fetcher;
    const std::vector<Received> received = FetchAll(fetcher, urls);
    ASSERT_EQ(received.size(), urls.size());
    for (const Received& answer : received)
        EXPECT_NE(answer.text.find("hq_str_sh600000"), std::string::npos);
    // The simulator serves a few requests on a connection before it closes it;
    // a fetcher that did not keep connections alive would open forty.
    EXPECT_LE(fetcher.ConnectionsOpened(), 16);
}

TEST(ParallelFetcherTest, EveryMisbehaviourEndsWithinTheDownloaderLimits) {
    const ShortDownloadLimits shortLimits;
    HttpDownloader::Limits limits = HttpDownloader::DefaultLimits();
    limits.maxTextSize = 1u << 20;
    HttpDownloader::SetDefaultLimits(limits);
    const std::map<Misbehaviour, int> expected = {
        {Misbehaviour::kNeverAnswers, HttpDownloader::kUrlNotOpened},
        {Misbehaviour::kDrip, HttpDownloader::kDone},
        {Misbehaviour::kCut, HttpDownloader::kDone},
        {Misbehaviour::kNotFound, HttpDownloader::kDone},
        {Misbehaviour::kServerError, HttpDownloader::kDone},
        {Misbehaviour::kHuge, HttpDownloader::kOutOfMemory},
        {Misbehaviour::kGarbage, HttpDownloader::kDone},
        {Misbehaviour::kEndless, HttpDownloader::kOutOfMemory},
    };
    TestHttpServer server;
    server.Serve("/good", "good answer");
    std::vector<std::string> urls = {server.Url("/good")};
    for (const MisbehaviourCase& c : AllMisbehaviours()) {
        const std::string path = "/bad" + std::to_string(urls.size());
        ServeMisbehaving(server, path, c.what, "a good answer of some length");
        urls.push_back(server.Url(path));
        urls.push_back(server.Url("/good"));
    }
    ParallelFetcher fetcher;
    const auto started = Clock::now();
    const std::vector<Received> received = FetchAll(fetcher, urls);
    EXPECT_LT(Clock::now() - started, 20s);
    ASSERT_EQ(received.size(), urls.size());
    for (std::size_t i = 0; i < AllMisbehaviours().size(); ++i) {
        const MisbehaviourCase& c = AllMisbehaviours()[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(received[2 * i + 1].result, expected.at(c.what));
        EXPECT_EQ(received[2 * i + 2].text, "good answer") << "the next request is unharmed";
    }
    EXPECT_EQ(received[0].text, "good answer");
}

// A request that has not finished by its deadline is given up like a stopped
// one; the others of the run are unharmed; its bound refuses a long answer.
// The deadline leaves a slow machine (sanitizers, a busy runner) time to
// deliver the long answer up to its bound.
TEST(ParallelFetcherTest, DeadlinesAndBoundsApplyToEachRequest) {
    TestHttpServer server;
    server.Serve("/good", "good answer");
    server.ServeStall("/silent");
    server.ServeGenerated("/long", 5000);
    ParallelFetcher fetcher;
    fetcher.SetDeadline(3s);
    fetcher.SetMaxTextSize(1000);
    const auto started = Clock::now();
    const std::vector<Received> received = FetchAll(
        fetcher,
        {server.Url("/good"), server.Url("/silent"), server.Url("/long"), server.Url("/good")});
    // Far below the minute a silent request takes without a deadline.
    EXPECT_LT(Clock::now() - started, 20s);
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].text, "good answer");
    EXPECT_EQ(received[1].result, HttpDownloader::kUrlNotOpened);
    EXPECT_EQ(received[2].result, HttpDownloader::kOutOfMemory);
    EXPECT_EQ(received[3].text, "good answer");
}

TEST(ParallelFetcherTest, AStopEndsTheRunAtOnceAndLaterRunsSendNothing) {
    TestHttpServer server;
    server.ServeStall("/stall");
    std::stop_source stop;
    ParallelFetcher fetcher(stop.get_token());
    std::thread stopper([&] {
        Eventually([&] { return server.RequestCount() >= 4; });
        stop.request_stop();
    });
    const std::vector<std::string> urls(8, server.Url("/stall"));
    bool completed = true;
    const auto started = Clock::now();
    const std::vector<Received> received = FetchAll(fetcher, urls, &completed);
    stopper.join();
    EXPECT_LT(Clock::now() - started, 5s);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(server.RequestCount(), 4u) << "never more than four under way";

    FetchAll(fetcher, urls, &completed);
    EXPECT_FALSE(completed);
    EXPECT_EQ(server.RequestCount(), 4u);
}

TEST(ParallelFetcherTest, TheHandlerCanEndTheRun) {
    TestHttpServer server;
    server.Serve("/a", "a");
    server.ServeStall("/stall");
    ParallelFetcher fetcher;
    int calls = 0;
    const auto started = Clock::now();
    const bool completed =
        fetcher.FetchAll({server.Url("/a"), server.Url("/stall"), server.Url("/stall")},
                         [&](std::size_t, int, std::string&) { return ++calls > 1; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(Clock::now() - started, 5s) << "the stalled requests were not waited for";
}

TEST(ParallelFetcherTest, AnUnreachableServiceGivesEveryAddress202) {
    ParallelFetcher fetcher;
    const std::vector<Received> received =
        FetchAll(fetcher, {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b"});
    ASSERT_EQ(received.size(), 2u);
    for (const Received& answer : received) {
        EXPECT_EQ(answer.result, HttpDownloader::kUrlNotOpened);
        EXPECT_EQ(answer.text, "");
    }
}

}  // namespace
