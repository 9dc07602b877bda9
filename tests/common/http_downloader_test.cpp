/*
 * Exercises HttpDownloader against a local TestHttpServer and checks the result code, the text or
 * file, and the progress shown. A test registers a route, fetches its address and compares what
 * came back. Error pages and bodies cut short still count as done; 202 means that no answer came
 * and 203 that the text passed its bound, both with an empty text. The stop tests run the transfer
 * on a worker thread, wait until it is under way, request the stop, and join before they read what
 * the worker wrote.
 */
#include "common/http_downloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "base/gbk_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A stop request must end a transfer in a fraction of a second; this bound
// only tells "returned" from "hung".
constexpr auto kPromptly = 2s;

// Records what a download shows, and lets a test wait for its first data.
class RecordingView : public ProgressView {
public:
    void SetStatusText(const std::string& text) override {
        std::lock_guard lock(mutex_);
        texts.push_back(text);
    }
    void SetRange(int total) override { range = total; }
    // The mutex is needed because a download on a worker thread appends here while the test thread
    // polls positions in WaitForData().
    void SetPosition(int position) override {
        std::lock_guard lock(mutex_);
        positions.push_back(position);
    }
    bool WaitForData() {
        return Eventually([this] {
            std::lock_guard lock(mutex_);
            return !positions.empty();
        });
    }

    std::vector<std::string> texts;
    std::vector<int> positions;
    // Stays -1 until a range is set, which no expected range equals: even a body of unknown or
    // zero length shows 1.
    int range = -1;

private:
    std::mutex mutex_;
};

// Builds the GBK bytes of a status text, as the view receives them: "5 / 1" becomes "5 / 1 字节", to
// which a case adds "(500%)" once data has arrived.
std::string Bytes(const std::string& counts) {
    return counts + " " + Gbk("字节");
}

// GoogleTest builds a new fixture for each test, so routes, request counts and files do not carry
// over from one test to the next.
class HttpDownloaderTest : public ::testing::Test {
protected:
    TestHttpServer server;
    TempFolder folder;
};

struct TextCase {
    const char* name;
    std::function<void(TestHttpServer&)> route;
    std::string expectedText;
    long expectedLength;
    // Comes last with a default, so that only the row with the cut connection has to give it.
    bool whole = true;
};

TEST_F(HttpDownloaderTest, FetchTextReturnsWhatTheServerSent) {
    using namespace std::string_literals;
    // ContentLength() is what the server announced, not what arrived. "abc\0def"s has 7 bytes, yet
    // the text ends at the NUL as "abc"; the s suffix keeps the bytes after the NUL in the body.
    // The cut connection announces 100 bytes and delivers 7: the result is still kDone, and only
    // LastBodyWhole() tells the difference.
    const TextCase cases[] = {
        {"fixed", [](auto& s) { s.Serve("/t", "line 1\r\nline 2\r\n"); }, "line 1\r\nline 2\r\n",
         16},
        {"empty", [](auto& s) { s.Serve("/t", ""); }, "", 0},
        {"chunked",
         [](auto& s) {
             // A chunked answer announces no length, so ContentLength() is 0 although six bytes
             // arrive.
             s.ServeChunked("/t", {"ab", "cd", "ef"});
         },
         "abcdef", 0},
        {"not found", [](auto& s) { s.Serve("/t", "no such page", 404); }, "no such page", 12},
        {"server error", [](auto& s) { s.Serve("/t", "broken", 500); }, "broken", 6},
        {"NUL cuts the block", [](auto& s) { s.Serve("/t", "abc\0def"s); }, "abc", 7},
        {"cut connection", [](auto& s) { s.ServeCut("/t", "partial", 100); }, "partial", 100,
         false},
        {"redirect",
         [](auto& s) {
             // The redirect is followed, and both text and length come from the target: "moved
             // here" is 10 bytes.
             s.Handle("/t", [](const auto&, auto& res) { res.set_redirect("/target"); });
             s.Serve("/target", "moved here");
         },
         "moved here", 10},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer fresh;
        c.route(fresh);
        HttpDownloader downloader;
        // A leftover value shows that the fetch replaces the text; without it the empty body would
        // pass even if nothing were assigned.
        std::string text = "stale";
        EXPECT_EQ(downloader.FetchText(fresh.Url("/t"), text), HttpDownloader::kDone);
        EXPECT_EQ(text, c.expectedText);
        EXPECT_EQ(downloader.ContentLength(), c.expectedLength);
        EXPECT_EQ(downloader.LastBodyWhole(), c.whole);
    }
}

TEST_F(HttpDownloaderTest, FetchBytesKeepsEveryByteWithinTheTextBound) {
    std::string picture = "GIF89a";
    // Runs through all 256 byte values, NUL included, so a body cut at its first NUL, as
    // FetchText() does, would fail the comparison.
    for (int i = 0; i < 40000; ++i) picture += static_cast<char>(i % 256);
    server.Serve("/p.gif", picture, 200, "image/gif");
    HttpDownloader downloader;
    std::string bytes = "stale";
    EXPECT_EQ(downloader.FetchBytes(server.Url("/p.gif"), bytes), HttpDownloader::kDone);
    EXPECT_EQ(bytes, picture);
    // The new bound applies to the next fetch of the same downloader: 40006 bytes against 1000 are
    // refused, and the bytes of the first fetch are cleared.
    downloader.SetMaxTextSize(1000);
    EXPECT_EQ(downloader.FetchBytes(server.Url("/p.gif"), bytes), HttpDownloader::kOutOfMemory);
    EXPECT_EQ(bytes, "");
}

TEST_F(HttpDownloaderTest, AnAddressThatCannotBeOpenedGives202AndAnEmptyText) {
    std::string refused;
    {
        // This server ends with the block, so its address outlives it and leads to a port where it
        // no longer answers.
        TestHttpServer gone;
        refused = gone.Url("/t");
    }
    // The .invalid domain is reserved and never resolves. A file address is refused as well, even
    // where the file exists.
    const std::string urls[] = {"", refused, "http://no-such-host.invalid/list=sh600000",
                                "file:///etc/hostname", "not a url"};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        HttpDownloader downloader;
        std::string text = "stale";
        EXPECT_EQ(downloader.FetchText(url, text), HttpDownloader::kUrlNotOpened);
        EXPECT_EQ(text, "");
        // For the same addresses a download to a file reports kCannotOpen, where FetchText() gives
        // kUrlNotOpened.
        EXPECT_EQ(downloader.DownloadToPath(url, folder / "file"), HttpDownloader::kCannotOpen);
    }
}

TEST_F(HttpDownloaderTest, SendsItsUserAgentNoCacheAndTheRefererWhenSet) {
    std::string cacheControl, pragma;
    // Both requests write to the same two strings, so the checks below see the cache headers of
    // the second one.
    server.Handle("/q", [&](const httplib::Request& request, httplib::Response& response) {
        cacheControl = request.get_header_value("Cache-Control");
        pragma = request.get_header_value("Pragma");
        response.set_content("ok", "text/plain");
    });
    std::string text;
    HttpDownloader withReferer;
    withReferer.SetReferer("https://finance.example/");
    EXPECT_EQ(withReferer.FetchText(server.Url("/q"), text), 0);
    HttpDownloader withoutReferer;
    EXPECT_EQ(withoutReferer.FetchText(server.Url("/q"), text), 0);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].userAgent, "myie");
    EXPECT_EQ(requests[0].referer, "https://finance.example/");
    // Asks whether the header was there at all, since an empty referer and a missing one would
    // read alike as text.
    EXPECT_FALSE(requests[1].hasReferer);
    EXPECT_EQ(cacheControl, "no-cache");
    EXPECT_EQ(pragma, "no-cache");
}

TEST_F(HttpDownloaderTest, GoesThroughTheProxyThatTheEnvironmentNames) {
    // A client sends a proxy the whole address as its target, so the route has to match more than
    // a path.
    server.Handle(
        ".*", [](const auto&, auto& response) { response.set_content("via proxy", "text/plain"); });
    // Set before the downloader exists and removed before the first check, so that a failed
    // assertion leaves no proxy behind for later tests in this process.
    setenv("http_proxy", server.Url("").c_str(), 1);
    HttpDownloader downloader;
    std::string text;
    // The host cannot be resolved, so an answer can only have come by way of the proxy.
    const int result = downloader.FetchText("http://quotes.invalid/list=sh600000", text);
    unsetenv("http_proxy");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, "via proxy");
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "http://quotes.invalid/list=sh600000");
}

TEST_F(HttpDownloaderTest, TextPastItsBoundGives203AndNothingElse) {
    struct Case {
        std::size_t bodySize;  // 0: a body that never ends
        std::size_t bound;
        int expected;
    };
    // The bound itself is still allowed: 1000 bytes pass a bound of 1000, 1001 do not. The endless
    // body has to be given up at 1 MiB, or the fetch would never return.
    const Case cases[] = {
        {1000, 1000, 0}, {1001, 1000, 203}, {300000, 20000, 203}, {0, 1 << 20, 203}};
    server.ServeEndless("/endless");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodySize);
        const std::string path = "/body" + std::to_string(c.bodySize);
        if (c.bodySize > 0) server.ServeGenerated(path, c.bodySize);
        HttpDownloader downloader;
        downloader.SetMaxTextSize(c.bound);
        std::string text;
        EXPECT_EQ(downloader.FetchText(server.Url(c.bodySize > 0 ? path : "/endless"), text),
                  c.expected);
        EXPECT_EQ(text, c.expected == 0 ? TestHttpServer::PatternBytes(0, c.bodySize) : "");
    }
}

// Far more than any real answer, still below the bound the caller set.
TEST_F(HttpDownloaderTest, ALargeBodyArrivesWhole) {
    constexpr std::size_t kSize = 50u << 20;
    server.ServeGenerated("/big", kSize);
    HttpDownloader downloader;
    downloader.SetMaxTextSize(64u << 20);
    std::string text;
    EXPECT_EQ(downloader.FetchText(server.Url("/big"), text), 0);
    // Compares inside EXPECT_TRUE, so a failure prints the size and not 50 MiB of text.
    EXPECT_TRUE(text == TestHttpServer::PatternBytes(0, kSize)) << "size " << text.size();
}

TEST_F(HttpDownloaderTest, AStalledServerEndsTheFetchInsteadOfBlockingIt) {
    struct Case {
        const char* path;
        int expected;
    };
    server.ServeStall("/silent");                  // never answers
    server.ServeDrip("/headers-only", "abc", 1h);  // answers, then sends no byte
    server.ServeDrip("/slow", "abc", 20ms);        // slow, never still for long
    // What counts is whether the answer had begun: silence before the headers gives 202, silence
    // after them gives 0 with an empty text. The slow body pauses for 20 ms at a time, far below
    // the 1500 ms limit, and arrives whole.
    const Case cases[] = {{"/silent", 202}, {"/headers-only", 0}, {"/slow", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpDownloader downloader;
        downloader.SetTimeouts(5s, 1500ms);
        std::string text;
        EXPECT_EQ(downloader.FetchText(server.Url(c.path), text), c.expected);
        EXPECT_EQ(text, std::string(c.path) == "/slow" ? "abc" : "");
    }
}

TEST_F(HttpDownloaderTest, AStopRequestEndsAWaitingFetchPromptly) {
    server.ServeStall("/silent");
    std::stop_source stop;
    int result = -1;
    std::string text = "stale";
    std::thread worker(
        [&] { result = HttpDownloader(stop.get_token()).FetchText(server.Url("/silent"), text); });
    while (server.RequestCount() == 0) std::this_thread::yield();
    // The server has counted the request by now, so the stop meets a fetch that is waiting for its
    // answer, not one that has yet to start.
    const auto stopped = Clock::now();
    stop.request_stop();
    // The worker writes result and text, so they may be read only after the join.
    worker.join();
    EXPECT_LT(Clock::now() - stopped, kPromptly);
    EXPECT_EQ(result, HttpDownloader::kUrlNotOpened);
    EXPECT_EQ(text, "");

    // Once stopped, a downloader sends nothing more.
    EXPECT_EQ(HttpDownloader(stop.get_token()).FetchText(server.Url("/silent"), text), 202);
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HttpDownloaderTest, AStopRequestEndsADownloadMidBodyKeepingWhatArrived) {
    const std::string body = TestHttpServer::PatternBytes(0, 100000);
    server.ServeDrip("/drip", body, 5ms);
    std::stop_source stop;
    RecordingView view;
    int result = -1;
    std::thread worker([&] {
        result = HttpDownloader(stop.get_token())
                     .DownloadToPath(server.Url("/drip"), folder / "f", &view);
    });
    // The stop must come after the first data: before any answer it would give 202, as in the test
    // above, and leave nothing to compare.
    ASSERT_TRUE(view.WaitForData());
    const auto stopped = Clock::now();
    stop.request_stop();
    worker.join();
    EXPECT_LT(Clock::now() - stopped, kPromptly);
    // A stop in mid-body counts as done, so only the size of the file shows that it is incomplete.
    EXPECT_EQ(result, 0);
    const std::string arrived = folder.Read("f");
    EXPECT_GE(arrived.size(), 1u);
    EXPECT_LT(arrived.size(), body.size());
    EXPECT_EQ(arrived, body.substr(0, arrived.size()));
}

// The expected outcome of one download: the file, the range given to the view, and the first and
// last status text.
struct DownloadCase {
    const char* name;
    std::function<void(TestHttpServer&)> route;
    std::string expectedFile;
    int expectedRange;
    std::string firstText;
    std::string lastText;
};

TEST_F(HttpDownloaderTest, DownloadToPathWritesTheFileAndShowsProgress) {
    const std::string generated = TestHttpServer::PatternBytes(0, 100000);
    // A body of unknown or zero length is shown with a total of 1. Percentages appear once data
    // has arrived: 4 of 8 bytes give "(50%)", while the empty body never gets one.
    const DownloadCase cases[] = {
        {"with length", [](auto& s) { s.Serve("/f", "0123456789"); }, "0123456789", 10,
         Bytes("0 / 10"), Bytes("10 / 10") + "(100%)"},
        {"without length",
         [](auto& s) {
             s.ServeChunked("/f", {"abc", "de"});
         },
         "abcde", 1, Bytes("0 / 1"), Bytes("5 / 1") + "(500%)"},
        {"empty", [](auto& s) { s.Serve("/f", ""); }, "", 1, Bytes("0 / 1"), Bytes("0 / 1")},
        {"error page", [](auto& s) { s.Serve("/f", "gone", 404); }, "gone", 4, Bytes("0 / 4"),
         Bytes("4 / 4") + "(100%)"},
        {"many blocks", [](auto& s) { s.ServeGenerated("/f", 100000); }, generated, 100000,
         Bytes("0 / 100000"), Bytes("100000 / 100000") + "(100%)"},
        {"cut connection", [](auto& s) { s.ServeCut("/f", "0123", 8); }, "0123", 8, Bytes("0 / 8"),
         Bytes("4 / 8") + "(50%)"},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer fresh;
        c.route(fresh);
        RecordingView view;
        HttpDownloader downloader;
        EXPECT_EQ(downloader.DownloadToPath(fresh.Url("/f"), folder / "f", &view), 0);
        EXPECT_TRUE(folder.Read("f") == c.expectedFile);
        EXPECT_EQ(view.range, c.expectedRange);
        // Has to be an ASSERT, because front() and back() of an empty vector are undefined.
        ASSERT_FALSE(view.texts.empty());
        EXPECT_EQ(view.texts.front(), c.firstText);
        EXPECT_EQ(view.texts.back(), c.lastText);
        EXPECT_TRUE(std::is_sorted(view.positions.begin(), view.positions.end()));
        // An empty body may set no position at all, which counts as 0 here.
        EXPECT_EQ(view.positions.empty() ? 0 : view.positions.back(), int(c.expectedFile.size()));
    }
}

TEST_F(HttpDownloaderTest, DownloadToPathReportsFilesItCannotWrite) {
    server.ServeGenerated("/f", 100000);
    HttpDownloader downloader;
    // The file is created before anything is sent, so a missing folder costs no request; the
    // result is still 0.
    EXPECT_EQ(downloader.DownloadToPath(server.Url("/f"), folder / "no/such/folder/f"), 0);
    EXPECT_EQ(server.RequestCount(), 0u) << "no request for a file that cannot be created";
    // On Linux /dev/full opens normally and fails every write for lack of space, so this covers an
    // error after the file was opened.
    EXPECT_EQ(downloader.DownloadToPath(server.Url("/f"), "/dev/full"),
              HttpDownloader::kCannotOpen);
}

}  // namespace
