// HttpDownloader against servers that misbehave: every transfer ends, by its
// bounds or at once on a stop request, and never takes more than its bound.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "common/http_downloader.h"
#include "tests/support/misbehaving_routes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Only tells "returned" from "hung": a stop must end a transfer at once.
constexpr auto kPromptly = 2s;

const std::string kGoodBody = TestHttpServer::PatternBytes(0, 300);

// Limits for one test, the defaults again afterwards.
class LimitsScope {
public:
    explicit LimitsScope(const HttpDownloader::Limits& limits) {
        HttpDownloader::SetDefaultLimits(limits);
    }
    ~LimitsScope() { HttpDownloader::SetDefaultLimits({}); }
};

void WaitForRequest(const TestHttpServer& server) {
    ASSERT_TRUE(Eventually([&] { return server.RequestCount() > 0; }));
}

// Runs test once for every misbehaviour served at "/x", into a text and into a file.
void ForEveryMisbehaviour(
    const std::function<void(const MisbehaviourCase&, bool toFile, TestHttpServer&)>& test) {
    for (const MisbehaviourCase& c : AllMisbehaviours()) {
        for (const bool toFile : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (toFile ? ", into a file" : ", into a text"));
            TestHttpServer server;
            ServeMisbehaving(server, "/x", c.what, kGoodBody);
            test(c, toFile, server);
        }
    }
}

TEST(HttpDownloaderLimitsTest, ABodyThatNeverEndsGives203AtTheDefaultBound) {
    TestHttpServer server;
    server.ServeEndless("/endless");
    std::string text = "stale";
    EXPECT_EQ(HttpDownloader().FetchText(server.Url("/endless"), text),
              HttpDownloader::kOutOfMemory);
    EXPECT_EQ(text, "");
    EXPECT_EQ(text.capacity(), std::string().capacity()) << "the memory is given back";
}

TEST(HttpDownloaderLimitsTest, AFilePastItsBoundGives201) {
    struct Case {
        std::size_t bodySize;  // 0: a body that never ends
        int expected;
    };
    const Case cases[] = {{50000, 0}, {50001, 201}, {0, 201}};
    HttpDownloader::Limits limits;
    limits.maxFileSize = 50000;
    const LimitsScope scope(limits);
    TestHttpServer server;
    server.ServeEndless("/f0");
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodySize);
        const std::string path = "/f" + std::to_string(c.bodySize);
        if (c.bodySize > 0) server.ServeGenerated(path, c.bodySize);
        EXPECT_EQ(HttpDownloader().DownloadToPath(server.Url(path), folder / "f"), c.expected);
        EXPECT_LE(std::filesystem::file_size(folder / "f"), 50000u);
    }
}

// A byte a second never stalls outright; it is given up as too slow at the
// stall time, keeping what arrived.
TEST(HttpDownloaderLimitsTest, ATrickleIsGivenUpKeepingWhatArrived) {
    const ShortDownloadLimits limits;
    TestHttpServer server;
    ServeMisbehaving(server, "/drip", Misbehaviour::kDrip, kGoodBody);
    TempFolder folder;

    std::string text;
    EXPECT_EQ(HttpDownloader().FetchText(server.Url("/drip"), text), HttpDownloader::kDone);
    EXPECT_LT(text.size(), kGoodBody.size());
    EXPECT_EQ(text, kGoodBody.substr(0, text.size()));

    EXPECT_EQ(HttpDownloader().DownloadToPath(server.Url("/drip"), folder / "f"),
              HttpDownloader::kDone);
    const std::string arrived = folder.Read("f");
    EXPECT_LT(arrived.size(), kGoodBody.size());
    EXPECT_EQ(arrived, kGoodBody.substr(0, arrived.size()));
}

// With the stall time at its default of a minute, only the deadline can end
// these transfers within seconds. They end as on a stop request.
TEST(HttpDownloaderLimitsTest, EveryMisbehaviourEndsByItsDeadline) {
    constexpr auto kDeadline = 500ms;
    TempFolder folder;
    ForEveryMisbehaviour([&](const MisbehaviourCase& c, bool toFile, TestHttpServer& server) {
        HttpDownloader downloader;
        downloader.SetDeadline(kDeadline);
        std::string text = "stale";
        const auto started = Clock::now();
        const int result = toFile ? downloader.DownloadToPath(server.Url("/x"), folder / "f")
                                  : downloader.FetchText(server.Url("/x"), text);
        EXPECT_LT(Clock::now() - started, kDeadline + kPromptly);
        const std::string arrived = toFile ? folder.Read("f") : text;
        if (c.what == Misbehaviour::kNeverAnswers) {
            EXPECT_GE(Clock::now() - started, kDeadline);
            EXPECT_EQ(result, toFile ? HttpDownloader::kCannotOpen : HttpDownloader::kUrlNotOpened);
            EXPECT_EQ(arrived, "");
        } else if (c.what == Misbehaviour::kDrip) {
            EXPECT_EQ(result, HttpDownloader::kDone);
            EXPECT_FALSE(downloader.LastBodyWhole());
            EXPECT_LT(arrived.size(), kGoodBody.size());
            EXPECT_EQ(arrived, kGoodBody.substr(0, arrived.size()));
        }
    });
}

TEST(HttpDownloaderLimitsTest, EveryMisbehaviourEndsAtOnceOnAStopRequest) {
    TempFolder folder;
    ForEveryMisbehaviour([&](const MisbehaviourCase&, bool toFile, TestHttpServer& server) {
        std::stop_source stop;
        std::thread worker([&] {
            HttpDownloader downloader(stop.get_token());
            std::string text;
            if (toFile) {
                downloader.DownloadToPath(server.Url("/x"), folder / "f");
            } else {
                downloader.FetchText(server.Url("/x"), text);
            }
        });
        WaitForRequest(server);
        const auto stopped = Clock::now();
        stop.request_stop();
        worker.join();
        EXPECT_LT(Clock::now() - stopped, kPromptly);
    });
}

}  // namespace
