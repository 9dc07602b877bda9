// A chart picture comes whole, NUL bytes and all, from the chart service with
// the quote service's Referer; a stop ends a download without an answer.
#include "detail_window/chart_picture_download.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "tests/support/stop_timing.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"

namespace {

using namespace std::chrono_literals;

class ChartPictureDownloadTest : public testing::Test {
protected:
    // The download finds its settings under the current folder, so the test moves into its own.
    // The old folder is noted in the initialiser, before the move.
    ChartPictureDownloadTest() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(home_.Path());
    }
    // The body runs before home_ is destroyed, so the process has left the folder by then.
    ~ChartPictureDownloadTest() override { std::filesystem::current_path(previous_); }

    // May be called again after the download was constructed: the second test does so, and its
    // next Start goes to the new server.
    void UseServer(const TestHttpServer& server) {
        home_.Write("data/config.ini", "[CHART_SERVICE]\r\n" + server.Url("/") +
                                           "\r\n[QUOTE_REFERER]\r\nhttp://referer.test/\r\n");
    }
    ChartPictureDownload::Done Keep() {
        return [this](int /*request*/, std::string bytes) {
            {
                // The answer can come from another thread than the one in Wait, so it is stored
                // under the lock, which is released before the waiter is woken.
                std::lock_guard lock(mutex_);
                answer_ = std::move(bytes);
            }
            done_.notify_all();
        };
    }
    // No value means that 30 seconds passed without an answer. An empty string is an answer too,
    // that of a failed fetch.
    std::optional<std::string> Wait() {
        std::unique_lock lock(mutex_);
        done_.wait_for(lock, 30s, [this] { return answer_.has_value(); });
        return answer_;
    }

    std::filesystem::path previous_;
    TempFolder home_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::optional<std::string> answer_;
};

}  // namespace

TEST_F(ChartPictureDownloadTest, FetchesThePictureAsBytesWithTheReferer) {
    TestHttpServer server;
    // The length of 11 is given because the literal contains NUL bytes and would otherwise end
    // after its seventh.
    const std::string picture("GIF89a\x01\x00\x00\x00;", 11);
    server.Serve("/newchart/weekly/n/sh600000.gif", picture, 200, "image/gif");
    UseServer(server);
    ChartPictureDownload download({}, Keep());
    download.Start(ChartKind::Weekly, "sh600000");
    EXPECT_EQ(Wait(), picture);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].referer, "http://referer.test/");
}

TEST_F(ChartPictureDownloadTest, AFailedFetchGivesNoBytesAndAStopGivesNoAnswer) {
    {
        // The block ends this server while its address stays in the settings, so the fetch finds
        // nobody there.
        TestHttpServer gone;
        UseServer(gone);
    }
    ChartPictureDownload download({}, Keep());
    download.Start(ChartKind::Daily, "sh600000");
    EXPECT_EQ(Wait(), "");

    const OnlyTheStopIsPrompt bounds;
    TestHttpServer stalling;
    stalling.ServeStall("/newchart/daily/n/sh600000.gif");
    UseServer(stalling);
    // Clears the empty answer of the first fetch, so the last check speaks of the stopped one
    // alone.
    answer_.reset();
    download.Start(ChartKind::Daily, "sh600000");
    // Waits up to 30 seconds for the request to arrive. Without this the stop could come before
    // the transfer began and would not show that a stalled one can be ended.
    for (int i = 0; i < 3000 && stalling.RequestCount() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(stalling.RequestCount(), 1u);
    EXPECT_LT(TimeOf([&] { download.Stop(); }), kPromptly);
    EXPECT_FALSE(answer_.has_value());
}
