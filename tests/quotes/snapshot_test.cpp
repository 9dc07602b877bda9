/*
 * Checks how a snapshot of all listed stocks is fetched in batches and stored as one dated file.
 * The tests load a generated stock directory, turn it into request codes and run the snapshot
 * against local servers, then compare the requests and the file with what the servers recorded.
 * They cover replaced files, failed batches, stops, the background worker and the second quote
 * service, whose answers must be stored in the first one's form.
 */
#include "quotes/snapshot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "base/text_lines.h"
#include "quotes/stock_directory.h"
#include "quotes/stock_quote.h"
#include "tests/support/quote_equality.h"
#include "tests/support/quote_routes.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

// The date in the name must match the one Settings() gives, or the tests read a file the run did
// not write.
constexpr const char* kFileName = "gpdata2/股票监测列表_20261216.txt";

// A directory of count stocks, codes in capitals as an imported table has them.
void LoadStocks(StockDirectory& directory, int count) {
    // The folder lasts only for this call, so the directory has to hold everything it needs once
    // Load returns.
    TempFolder folder;
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Even numbers become Shanghai codes and odd ones Shenzhen codes: 0 gives SH600000, 1
        // gives SZ000001. The prefix and four digits always make eight characters for the counts
        // used here.
        char line[64];
        std::snprintf(line, sizeof line, "%s%04d\tname\tindustry\t\r\n",
                      i % 2 == 0 ? "SH60" : "SZ00", i);
        text += line;
    }
    directory.Load(folder.Write("gpid.dat", text));
}

// The codes of directory entries first .. first+count-1 as one request path.
std::string ListPath(const StockDirectory& directory, int first, int count) {
    std::string path = "/list=";
    for (int i = first; i < first + count; ++i) {
        // The comma goes before each code but the first of the batch, which need not be entry 0.
        if (i > first) path += ",";
        path += directory.EntryAt(i).code;
    }
    return path;
}

// Answers every quote list with one line per code and keeps the answers in order.
class QuoteAnswers {
public:
    explicit QuoteAnswers(TestHttpServer& server) {
        server.Handle("/list=.*",
                      [this](const httplib::Request& request, httplib::Response& response) {
                          // The server runs the handler away from the test's own thread, so the
                          // list of answers is locked here and in Joined().
                          std::lock_guard lock(mutex_);
                          std::string answer;
                          // Six characters are the length of "/list=". The added comma lets the
                          // last code end like the others, so the loop needs no special case for
                          // it.
                          const std::string codes = request.path.substr(6) + ",";
                          for (std::size_t at = 0, comma;
                               (comma = codes.find(',', at)) != std::string::npos; at = comma + 1) {
                              // The name field carries the number of the answer, so the same codes
                              // asked twice give different text and an old file can't pass for a
                              // new one.
                              answer += "var hq_str_" + codes.substr(at, comma - at) + "=\"n" +
                                        std::to_string(answers_.size()) + ",1.00,2.00\";\n";
                          }
                          answers_.push_back(answer);
                          response.set_content(answer, "text/plain");
                      });
    }
    std::string Joined() {
        std::lock_guard lock(mutex_);
        std::string joined;
        for (const std::string& answer : answers_) joined += answer;
        return joined;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> answers_;
};

// Gives each test its own folder and quote server. The answers register a route on the server, so
// server_ has to be declared before answers_.
class SnapshotTest : public ::testing::Test {
protected:
    SnapshotSettings Settings() const {
        SnapshotSettings settings;
        settings.folder = folder_.Path();
        settings.date = "20261216";
        settings.serviceRoot = server_.Url("");
        settings.referer = "https://finance.example/";
        return settings;
    }

    TempFolder folder_;
    TestHttpServer server_;
    QuoteAnswers answers_{server_};
};

TEST(SnapshotDateTest, TheFileOfADate) {
    EXPECT_EQ(SnapshotPath("/q/", "20260105"), "/q/gpdata2/股票监测列表_20260105.txt");
}

// 120 codes make batches of 50, 50 and 20, hence three requests and three progress calls. The
// total is already 3 at the first call.
TEST_F(SnapshotTest, AsksFiftyCodesARequestInDirectoryOrder) {
    StockDirectory directory;
    LoadStocks(directory, 120);
    struct : SnapshotListener {
        void SnapshotProgress(int done, int total) override { seen.emplace_back(done, total); }
        std::vector<std::pair<int, int>> seen;
    } progress;
    const SnapshotResult result = TakeSnapshot(SnapshotCodes(directory), Settings(), &progress);
    EXPECT_EQ(result.status, SnapshotResult::kDone);
    EXPECT_EQ(result.Message(), "获取完成");
    EXPECT_EQ(result.requests, 3);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(progress.seen, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    const std::vector<TestHttpServer::Request> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, ListPath(directory, 0, 50));
    EXPECT_EQ(requests[1].path, ListPath(directory, 50, 50));
    EXPECT_EQ(requests[2].path, ListPath(directory, 100, 20));
    EXPECT_EQ(requests[0].path.substr(0, 24), "/list=sh600000,sz000001,") << "codes in lower case";
    for (const auto& request : requests) EXPECT_EQ(request.referer, "https://finance.example/");
    // The file is compared with the recorded answers byte for byte, so a changed line end or a
    // swapped batch would show.
    EXPECT_EQ(folder_.Read(kFileName), answers_.Joined()) << "answers as received, in order";
}

// One malformed line of gpid.dat would make the service refuse its whole batch.
TEST(SnapshotCodesTest, MalformedCodesStayOut) {
    TempFolder folder;
    StockDirectory directory;
    directory.Load(
        folder.Write("gpid.dat", "SZ000001\ta\r\nsh60000x\tb\r\n600000\tc\r\nsh600036\td\r\n"));
    EXPECT_EQ(SnapshotCodes(directory), (std::vector<std::string>{"sz000001", "sh600036"}));
}

TEST_F(SnapshotTest, ASecondRunReplacesTheFirst) {
    // The counts fall from run to run, so lines left over from a longer earlier file would be
    // noticed. With no stocks the run still succeeds and the file must read as empty.
    for (const int count : {120, 3, 0}) {
        StockDirectory directory;
        LoadStocks(directory, count);
        // The recorded answers pile up over all three runs; what lies past this length belongs to
        // the present run.
        const std::string before = answers_.Joined();
        EXPECT_EQ(TakeSnapshot(SnapshotCodes(directory), Settings()).Message(), "获取完成")
            << count;
        EXPECT_EQ(folder_.Read(kFileName), answers_.Joined().substr(before.size())) << count;
    }
}

TEST_F(SnapshotTest, AFolderThatCannotTakeTheFileCostsNoRequest) {
    // A plain file under this name keeps the folder of the same name from being created. The run
    // must find that out before it asks the service for anything.
    folder_.Write("gpdata2", "a file where the folder should be");
    StockDirectory directory;
    LoadStocks(directory, 3);
    const SnapshotResult result = TakeSnapshot(SnapshotCodes(directory), Settings());
    EXPECT_EQ(result.status, SnapshotResult::kCannotWrite);
    EXPECT_EQ(result.Message(), "gpdata2目录建立文件出错");
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(SnapshotTest, AStoppedRunLeavesThePreviousFile) {
    folder_.Write(kFileName, "the morning's snapshot");
    StockDirectory directory;
    LoadStocks(directory, 120);
    std::stop_source stop;
    // Requests the stop from inside the first progress call, so the run ends at a known point: one
    // of three requests made.
    struct StopAfterOne : SnapshotListener {
        explicit StopAfterOne(std::stop_source& source) : stop(source) {}
        void SnapshotProgress(int, int) override { stop.request_stop(); }
        std::stop_source& stop;
    } stopAfterOne{stop};
    const SnapshotResult result =
        TakeSnapshot(SnapshotCodes(directory), Settings(), &stopAfterOne, stop.get_token());
    EXPECT_EQ(result.status, SnapshotResult::kStopped);
    EXPECT_EQ(result.Message(), "");
    EXPECT_EQ(server_.RequestCount(), 1u);
    // A stopped run has one good answer in hand, yet the older complete file must stay rather than
    // be replaced by a part.
    EXPECT_EQ(folder_.Read(kFileName), "the morning's snapshot");
}

// An answer far longer than its fifty codes can bring is not taken: the
// request counts as failed and the other answers make the file.
TEST_F(SnapshotTest, AnAnswerPastTheBoundOfItsCodesIsLeftOut) {
    StockDirectory directory;
    LoadStocks(directory, 120);
    TestHttpServer overlong;
    // The middle batch, entries 50 to 99, gets a route of its own, set up before the general one
    // that QuoteAnswers adds. That batch is thus not recorded, and Joined() holds just the first
    // and third answers.
    overlong.ServeGenerated(ListPath(directory, 50, 50), 200000);
    QuoteAnswers answers(overlong);
    SnapshotSettings settings = Settings();
    settings.serviceRoot = overlong.Url("");
    const SnapshotResult result = TakeSnapshot(SnapshotCodes(directory), settings);
    EXPECT_EQ(result.status, SnapshotResult::kDone);
    // The refused batch still counts as a request, and a failed one does not keep the run from
    // ending as done.
    EXPECT_EQ(result.requests, 3);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(folder_.Read(kFileName), answers.Joined());
}

}  // namespace

namespace {

// The worker tells its listener of the end of a whole run, and nothing of a
// run stopped in the middle of a request.
TEST_F(SnapshotTest, TheWorkerTellsTheEndOfARunButNotOfAStoppedOne) {
    // The worker reports from its own thread while the test polls, so both sides take the lock.
    // Declared ahead of the workers, this listener outlives them.
    struct Ends : SnapshotListener {
        void SnapshotEnded(const SnapshotResult& result) override {
            std::lock_guard lock(mutex);
            messages.push_back(result.Message());
        }
        std::vector<std::string> Messages() {
            std::lock_guard lock(mutex);
            return messages;
        }
        std::mutex mutex;
        std::vector<std::string> messages;
    } ends;
    StockDirectory directory;
    LoadStocks(directory, 60);
    {
        SnapshotWorker worker(directory, Settings(), &ends);
        worker.Start();
        ASSERT_TRUE(Eventually([&] { return !ends.Messages().empty(); }));
    }
    EXPECT_EQ(ends.Messages(), std::vector<std::string>{"获取完成"});

    TestHttpServer stalling;
    // The stalling route matches the first batch of the 60 codes, so the run hangs in its first
    // request.
    stalling.ServeStall(ListPath(directory, 0, 50));
    SnapshotSettings settings = Settings();
    settings.serviceRoot = stalling.Url("");
    SnapshotWorker worker(directory, settings, &ends);
    worker.Start();
    // Waiting for the request to arrive makes sure Stop() falls in the middle of it and not before
    // the run has begun.
    ASSERT_TRUE(Eventually([&] { return stalling.RequestCount() == 1; }));
    worker.Stop();
    // The one message is still that of the first run, since both workers share this listener.
    EXPECT_EQ(ends.Messages().size(), 1u);
}

}  // namespace

namespace {

// From the second service the file holds the first service's lines, so the
// screenings read it as any other snapshot.
TEST(SnapshotSecondServiceTest, TheFileHoldsTheFirstServicesForm) {
    TempFolder folder;
    TestHttpServer server;
    ServeTencentQuotes(server);
    StockDirectory directory;
    // 70 codes take two requests, so the file has to be joined from more than one answer.
    LoadStocks(directory, 70);
    SnapshotSettings settings;
    settings.folder = folder.Path();
    settings.date = "20261216";
    settings.source = QuoteSource::kTencent;
    settings.serviceRoot = server.Url("");
    const std::vector<std::string> codes = SnapshotCodes(directory);
    EXPECT_EQ(TakeSnapshot(codes, settings).status, SnapshotResult::kDone);
    EXPECT_EQ(server.RequestCount(), 2u);
    std::string expected;
    // The time and price must agree with what ServeTencentQuotes puts into its answers.
    for (const std::string& code : codes) expected += QuoteLine(code, "14:59:58", 10.5) + "\n";
    std::vector<StockQuote> got, wanted;
    StockQuote quote;
    // Both texts are parsed and compared as quotes rather than as strings, since what matters is
    // how a reader understands the file. One record serves for all lines, and push_back stores a
    // copy of it.
    const auto parse = [&](const std::string& text, std::vector<StockQuote>& into) {
        ForEachLine(text, [&](std::string_view line) {
            if (quote.ParseQuoteLine(std::string(line))) into.push_back(quote);
        });
    };
    parse(folder.Read(kFileName), got);
    parse(expected, wanted);
    ASSERT_EQ(got.size(), codes.size());
    for (std::size_t i = 0; i < got.size(); ++i) ExpectSameQuote(got[i], wanted[i]);
}

}  // namespace
