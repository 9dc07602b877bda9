/*
 * These tests run the updater against a local HTTP server and judge it by the files in a temporary
 * program folder, the requests the server saw and the status texts shown. Updater::Run works on
 * the calling thread, so its results can be checked as soon as it returns. UpdateWorker runs on
 * its own thread, so those tests poll until a request or the end has been seen before they go on
 * or stop it. The last test covers the object that hands progress from the worker to the window.
 */
#include "launcher/updater.h"
#include "launcher/latest_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/gbk_text.h"
#include "common/md5.h"
#include "tests/support/misbehaving_routes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"
#include "tests/support/zip_builder.h"

namespace {

const std::string kNew = "new content\r\n";
const std::string kOldPage = "[GP_DATA]\r\nold\r\n[HTML_END]\r\n";
// Reading a missing file gives an empty string, so absence needs a value that no file in these
// tests contains.
const std::string kAbsent = "<absent>";

// With UpdateWorker the calls come from another thread than the one that checks, hence the lock
// around the texts and the atomic counter.
class RecordingView : public UpdateListener {
public:
    void SetStatusText(const std::string& text) override {
        std::lock_guard lock(mutex_);
        // Texts arrive in GBK and are kept as UTF-8, so they can be compared with the literals in
        // this source.
        texts_.push_back(GbkToUtf8(text));
    }
    void SetRange(int) override {}
    void SetPosition(int) override {}
    void UpdateFinished() override { ++finished; }
    std::vector<std::string> Texts() const {
        // The list is copied under the lock, so the caller can go through it while more texts
        // arrive.
        std::lock_guard lock(mutex_);
        return texts_;
    }

    std::atomic<int> finished = 0;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
};

// An archive of one deflated entry.
std::string ZipOf(const std::string& entryName, const std::string& content) {
    EntryLayout layout;
    layout.name = entryName;
    layout.content = content;
    // 8 is the zip format's number for deflate.
    layout.method = 8;
    return Craft(layout).bytes;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Each run gets a fresh program folder; the server and its files stay.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is a regular expression, which is why the dot is escaped. The handler runs on a
        // server thread and reads the page anew for each request, so SetPage can change it between
        // runs under the same lock.
        server_.Handle("/qvstart/main\\.asp",
                       [this](const httplib::Request&, httplib::Response& response) {
                           std::lock_guard lock(pageMutex_);
                           response.set_content(page_, "text/html");
                       });
        server_.Serve("/f/new.dat", kNew);
        server_.Serve("/f/wrong.dat", "tampered\r\n");
        server_.Serve("/f/gpid.zip", ZipOf("gpid.dat", kNew));
        // The same archive under an address without .zip, for the case where only the query marks
        // it as one.
        server_.Serve("/f/get", ZipOf("gpid.dat", kNew));
        // The entry has the right name but the wrong content, so only the digest can reveal it.
        server_.Serve("/f/bad.zip", ZipOf("gpid.dat", "tampered\r\n"));
        // Sends the first six bytes of the new content and breaks off, so the download fails
        // partway.
        server_.ServeCut("/f/cut.dat", "new co", 100);
    }
    void TearDown() override { unsetenv("QUOVIX_HOME"); }

    void SetPage(const std::string& page) {
        std::lock_guard lock(pageMutex_);
        page_ = page;
    }
    std::string Entry(const std::string& digest, const std::string& path,
                      const std::string& target) const {
        // The fields are separated by a blank with a tab and by two blanks, so every run also
        // checks that mixed separators are accepted.
        return digest + " \t" + path + "  " + server_.Url(target) + "\r\n";
    }
    // Runs an update in home against updateServer; the status texts shown.
    std::vector<std::string> RunIn(const TempFolder& home, const std::string& updateServer) {
        setenv("QUOVIX_HOME", home.Path().c_str(), 1);
        home.Write("data/config.ini", "[UPDATE_SERVER]\n" + updateServer + "\n");
        // An old page is written only if the folder has none. A test can then see whether the run
        // replaced it, and a page written by the test itself stays.
        if (!std::filesystem::exists(home / "data/main.htm")) home.Write("data/main.htm", kOldPage);
        RecordingView view;
        // Run returns when the update is over, so the texts are complete afterwards.
        Updater({}, view, {}).Run();
        return view.Texts();
    }
    // Targets of the requests from the first-th on, the settings page's left out.
    std::vector<std::string> FileRequestsFrom(std::size_t first) const {
        std::vector<std::string> targets;
        const auto all = server_.Requests();
        // The server keeps its log across the cases of a test, so a caller notes the count before
        // its run and passes it as the start.
        for (std::size_t i = first; i < all.size(); ++i) {
            // The path has no query and serves to recognise the settings page. The target keeps
            // it, so an address such as /f/get?kz1=7 is compared in full.
            if (all[i].path != "/qvstart/main.asp") targets.push_back(all[i].target);
        }
        return targets;
    }

    TestHttpServer server_;
    std::mutex pageMutex_;
    std::string page_;
    // For an archive the list also gives the digest of the extracted content, not that of the zip
    // file, so this one value serves plain files and archives alike.
    const std::string digest_ = Md5::HexOf(kNew);
};

// Temporary files of the launcher, or new files left beside a target.
std::vector<std::string> Leftovers(const TempFolder& home) {
    std::vector<std::string> found;
    for (const auto& item : std::filesystem::recursive_directory_iterator(home.Path())) {
        const std::string name = item.path().filename().string();
        // Both name patterns mark files that exist only during an update, so none may remain after
        // it.
        if (name.find(".new-") != std::string::npos || name.starts_with("data_tmp"))
            found.push_back(name);
    }
    return found;
}

std::string ContentOrAbsent(const TempFolder& home, const std::string& path) {
    return std::filesystem::exists(home / path) ? home.Read(path) : kAbsent;
}

// Each case builds its own folder, publishes a page, runs one update and compares files, requests
// and leftovers.
TEST_F(UpdaterTest, BringsListedFilesUpToDate) {
    const std::string d = digest_;
    // An absolute path outside the program folder. It is listed as a target in one case, and every
    // case checks that it was not created.
    const std::string outside =
        (std::filesystem::temp_directory_path() / "quovix-outside.dat").string();
    // A case gives either list, which is placed in a standard page, or page, which is served as it
    // is.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> before;
        std::string list;  // lines between the list keys, unless page is given
        std::string page;
        std::vector<std::pair<std::string, std::string>> after;
        // The downloads expected, in order. Empty means the entry was dropped before anything was
        // fetched, as for paths that leave the folder and for data_tmp.dat, which lies inside it.
        // The upper-case digest is fetched because it differs from that of the old file, and then
        // dropped because it differs from the computed lower-case one too.
        std::vector<std::string> requested;
    } cases[] = {
        {"a current file is not downloaded",
         {{"data/gpid.dat", kNew}},
         Entry(d, "data\\gpid.dat", "/f/new.dat"),
         "",
         {{"data/gpid.dat", kNew}},
         {}},
        {"a missing file is installed with its folders",
         {},
         Entry(d, "data\\new\\sub\\x.dat", "/f/new.dat"),
         "",
         {{"data/new/sub/x.dat", kNew}},
         {"/f/new.dat"}},
        {"content of another digest leaves the old file",
         {{"data/gpid.dat", "old"}},
         Entry(d, "data\\gpid.dat", "/f/wrong.dat"),
         "",
         {{"data/gpid.dat", "old"}},
         {"/f/wrong.dat"}},
        {"an upper-case digest is fetched but never installed",
         {{"data/gpid.dat", "old"}},
         Entry(Upper(d), "data\\gpid.dat", "/f/new.dat"),
         "",
         {{"data/gpid.dat", "old"}},
         {"/f/new.dat"}},
        {"an end line with a trailing blank does not end the list",
         {},
         "[FILE_LIST_END] \r\n" + Entry(d, "a.dat", "/f/new.dat"),
         "",
         {{"a.dat", kNew}},
         {"/f/new.dat"}},
        {"comments and short lines are skipped",
         {},
         "// " + Entry(d, "b.dat", "/f/new.dat") + d + " short.dat\r\n" +
             Entry(d, "c.dat", "/f/new.dat"),
         "",
         {{"b.dat", kAbsent}, {"short.dat", kAbsent}, {"c.dat", kNew}},
         {"/f/new.dat"}},
        {"an archive whose entry is named like its target",
         {{"data/gpid.dat", "old"}},
         Entry(d, "data\\gpid.dat", "/f/gpid.zip"),
         "",
         {{"data/gpid.dat", kNew}},
         {"/f/gpid.zip"}},
        {"an archive of wrong content leaves its target in place",
         {{"data/gpid.dat", "old"}},
         Entry(d, "data\\gpid.dat", "/f/bad.zip"),
         "",
         {{"data/gpid.dat", "old"}},
         {"/f/bad.zip"}},
        {"an address with kz1 is an archive",
         {},
         Entry(d, "data\\k.dat", "/f/get?kz1=7"),
         "",
         {{"data/k.dat", kNew}},
         {"/f/get?kz1=7"}},
        {"paths leaving the program folder are skipped",
         {},
         Entry(d, "..\\quovix-outside.dat", "/f/new.dat") +
             Entry(d, "data\\..\\..\\quovix-outside.dat", "/f/new.dat") +
             Entry(d, outside, "/f/new.dat") + Entry(d, "data\\data_tmp.dat", "/f/new.dat"),
         "",
         {{"../quovix-outside.dat", kAbsent}},
         {}},
        {"failed downloads leave the old file",
         {{"data/gpid.dat", "old"}},
         Entry(d, "data\\gpid.dat", "/f/cut.dat") + d + " x.dat http://127.0.0.1:1/none\r\n",
         "",
         {{"data/gpid.dat", "old"}, {"x.dat", kAbsent}},
         {"/f/cut.dat"}},
        {"a page without the list key updates nothing",
         {},
         "",
         "p\r\n[HTML_END]\r\n" + Entry(d, "a.dat", "/f/new.dat"),
         {{"a.dat", kAbsent}},
         {}},
        {"a page without the end marker is not taken",
         {},
         "",
         "[FILE_LIST_BEGIN]\r\n" + Entry(d, "a.dat", "/f/new.dat"),
         {{"a.dat", kAbsent}, {"data/main.htm", kOldPage}},
         {}},
        {"the end marker only at the first byte is not taken",
         {},
         "",
         "[HTML_END]\r\n[FILE_LIST_BEGIN]\r\n" + Entry(d, "a.dat", "/f/new.dat"),
         {{"a.dat", kAbsent}, {"data/main.htm", kOldPage}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        for (const auto& [path, content] : c.before) home.Write(path, content);
        // The standard page starts its list with a lower-case key followed by more text, which
        // must still be recognised. It also has an entry after the end line, and late.dat must
        // never be installed from it.
        const std::string page =
            c.page.empty() ? "[GP_DATA]\r\nx\r\n[HTML_END]\r\n[file_list_begin] v2\r\n" + c.list +
                                 "[FILE_LIST_END]\r\n" + Entry(d, "late.dat", "/f/new.dat")
                           : c.page;
        SetPage(page);
        // Taken before the run, so that only this case's requests are compared.
        const std::size_t first = server_.RequestCount();
        RunIn(home, server_.Url(""));
        EXPECT_EQ(FileRequestsFrom(first), c.requested);
        for (const auto& [path, content] : c.after)
            EXPECT_EQ(ContentOrAbsent(home, path), content) << path;
        // Repeats the rule for an accepted page: the search starts at offset 1, so a marker at the
        // first byte does not count.
        const bool pageTaken = c.page.empty() || c.page.find("[HTML_END]", 1) != std::string::npos;
        // An accepted page is stored byte for byte, even when its list is missing or an entry
        // fails. A refused one leaves the old page.
        EXPECT_EQ(home.Read("data/main.htm"), pageTaken ? page : kOldPage);
        EXPECT_EQ(ContentOrAbsent(home, "late.dat"), kAbsent);
        EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
        EXPECT_FALSE(std::filesystem::exists(outside));
    }
}

TEST_F(UpdaterTest, ShowsItsStepsAndAsksForTheVersionedPage) {
    TempFolder home;
    SetPage("x\r\n[HTML_END]\r\n[FILE_LIST_BEGIN]\r\n" +
            Entry(digest_, "data\\gpid.dat", "/f/new.dat"));
    const std::size_t first = server_.RequestCount();
    // The configured address ends with a slash here, and the request checked below must still have
    // a single one before qvstart.
    const auto texts = RunIn(home, server_.Url("/"));
    // Guards the indexes used below, from the front and from the back.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts.front(), "启动Quovix....正在检查文件,请等待....");
    EXPECT_EQ(texts[1], "更新文件:data\\gpid.dat ....");
    // The text before the last one reports progress in bytes, so the download was shown before the
    // end was announced.
    EXPECT_NE(texts[texts.size() - 2].find("字节"), std::string::npos);
    EXPECT_EQ(texts.back(), "检查结束,启动程序.");
    EXPECT_EQ(server_.Requests().at(first).target, "/qvstart/main.asp?Ver=201");
    EXPECT_EQ(home.Read("data/gpid.dat"), kNew);
}

TEST_F(UpdaterTest, WithoutAServerKeepsThePageAndUpdatesNothing) {
    // An empty setting and a port where nothing is expected to listen must end alike, with the
    // closing status text and the old page kept.
    for (const std::string address : {"", "http://127.0.0.1:1"}) {
        SCOPED_TRACE(address);
        TempFolder home;
        const std::size_t first = server_.RequestCount();
        const auto texts = RunIn(home, address);
        EXPECT_EQ(server_.RequestCount(), first);
        EXPECT_EQ(home.Read("data/main.htm"), kOldPage);
        EXPECT_EQ(texts.back(), "检查结束,启动程序.");
    }
}

TEST_F(UpdaterTest, MakesARelativeWorkingFolderCurrent) {
    TempFolder parent;
    // The home folder given next is relative, so it is resolved against this folder.
    std::filesystem::current_path(parent.Path());
    setenv("QUOVIX_HOME", "profile", 1);
    parent.Write("profile/data/config.ini", "[UPDATE_SERVER]\n" + server_.Url("") + "\n");
    SetPage("page\r\n[HTML_END]\r\n");
    RecordingView view;
    Updater({}, view, {}).Run();
    // The run has changed the current folder of the whole process. A path still taken relative to
    // the parent would now point to the wrong place.
    EXPECT_EQ(std::filesystem::current_path().string() + "/", parent / "profile/");
    EXPECT_EQ(parent.Read("profile/data/main.htm"), "page\r\n[HTML_END]\r\n");
}

TEST_F(UpdaterTest, WorkerReportsTheEndOrIsStoppedWithoutIt) {
    TempFolder home;
    setenv("QUOVIX_HOME", home.Path().c_str(), 1);
    home.Write("data/config.ini", "[UPDATE_SERVER]\n" + server_.Url("") + "\n");
    // The marker stands at the first byte, so this page is refused, and the end must be reported
    // all the same.
    SetPage("[HTML_END]\r\n");
    RecordingView view;
    {
        // The block ends the first worker before the configuration is changed for the second.
        UpdateWorker worker({}, view);
        worker.Start();
        ASSERT_TRUE(Eventually([&] { return view.finished == 1; }));
    }

    server_.ServeStall("/stall/qvstart/main.asp");
    // A prefix in the address leads the second worker to the stalled route, while the page handler
    // of the fixture stays as it is.
    home.Write("data/config.ini", "[UPDATE_SERVER]\n" + server_.Url("/stall") + "\n");
    {
        UpdateWorker worker({}, view);
        worker.Start();
        // Without this wait the stop could come before the fetch has begun, and the test would
        // prove nothing about a stalled one.
        ASSERT_TRUE(Eventually([&] {
            return server_.RequestCount() > 0 &&
                   server_.Requests().back().path == "/stall/qvstart/main.asp";
        }));
    }  // the stop request ends the stalled fetch
    // Still the one report of the first worker, since a stopped one must not announce an end.
    EXPECT_EQ(view.finished, 1);
}

// The splash closes while the page arrives: data/main.htm keeps the page of the
// last start, even when the part that arrived holds the whole page.
TEST_F(UpdaterTest, APageTakenDuringAStopIsNotStored) {
    TempFolder home;
    home.Write("data/main.htm", kOldPage);
    setenv("QUOVIX_HOME", home.Path().c_str(), 1);
    TestHttpServer server;
    // written tells the test that the page has been sent, and released lets the server thread
    // leave its wait. Both are atomic because two threads use them.
    std::atomic<bool> written = false, released = false;
    server.Handle("/qvstart/main\\.asp", [&](const httplib::Request&, httplib::Response& response) {
        const std::string page = "[GP_DATA]\r\nnew\r\n[HTML_END]\r\n";
        // More is announced than sent, so the transfer is still under way
        // when the stop comes.
        response.set_content_provider(
            page.size() + 1000, "text/html",
            [&, page](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // The whole page goes out in the first call, end marker included. The provider
                // runs after the handler has returned, so it holds its own copy of the page.
                if (offset == 0) sink.write(page.data(), page.size());
                written = true;
                while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Returning false breaks off the response, as the announced length is never
                // reached.
                return false;
            });
    });
    home.Write("data/config.ini", "[UPDATE_SERVER]\n" + server.Url("") + "\n");
    RecordingView view;
    {
        UpdateWorker worker({}, view);
        worker.Start();
        ASSERT_TRUE(Eventually([&] { return written.load(); }));
        // The page received so far would pass the marker check, so only the stop can keep it from
        // being stored.
        worker.Stop();  // the user closes the splash now
    }
    // The server thread waits for this flag, and the server could not shut down while it is still
    // waiting.
    released = true;
    EXPECT_EQ(home.Read("data/main.htm"), kOldPage);
    EXPECT_EQ(view.finished, 0);
}

// A settings page of real shape, its marker at the end as the server sends it.
std::string PageListing(const std::string& digest, const std::string& address) {
    // The list comes before the end marker, so a page that is cut short can hold complete entries
    // and still has to be refused.
    return "[GP_DATA]\r\nhttp://h/minute\r\n[FILE_LIST_BEGIN]\r\n" + digest + " data\\gpid.dat " +
           address + "\r\n[FILE_LIST_END]\r\n[HTML_END]\r\n";
}

// The page or a listed file misbehaves: the stored page (when the page
// misbehaved) and the old file stay, nothing is left behind, and the update
// ends by itself, so the launcher goes on to start the main program.
TEST_F(UpdaterTest, AServerThatMisbehavesChangesNothingAndTheUpdateEnds) {
    // Keeps the shortened bounds in force for the whole test, or each silent server would hold it
    // for the full time.
    const ShortDownloadLimits limits;
    for (const MisbehaviourCase& c : AllMisbehaviours()) {
        for (const bool inThePage : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (inThePage ? ", the page" : ", a listed file"));
            TestHttpServer server;
            const std::string page = PageListing(digest_, server.Url("/f/gpid.dat"));
            // One side misbehaves and the other answers properly, so a change in the folder can be
            // traced to the side under test.
            if (inThePage) {
                ServeMisbehaving(server, "/qvstart/main.asp", c.what, page);
                server.Serve("/f/gpid.dat", kNew);
            } else {
                server.Serve("/qvstart/main.asp", page);
                ServeMisbehaving(server, "/f/gpid.dat", c.what, kNew);
            }
            TempFolder home;
            home.Write("data/gpid.dat", "old");
            const auto texts = RunIn(home, server.Url(""));
            EXPECT_EQ(texts.back(), "检查结束,启动程序.");
            // A good page is stored although its listed file then failed. Only a page that itself
            // misbehaved leaves the old one in place.
            EXPECT_EQ(home.Read("data/main.htm"), inThePage ? kOldPage : page);
            EXPECT_EQ(home.Read("data/gpid.dat"), "old");
            EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
        }
    }
}

// The download bounds are not shortened here, so the quick end has to come from the stop request
// and not from a limit running out.
TEST_F(UpdaterTest, AStopRequestEndsTheUpdateAtOnceWhateverTheServerDoes) {
    for (const MisbehaviourCase& c : AllMisbehaviours()) {
        for (const bool inThePage : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (inThePage ? ", the page" : ", a listed file"));
            TestHttpServer server;
            const std::string page = PageListing(digest_, server.Url("/f/gpid.dat"));
            // The path whose request shows that the worker has reached the misbehaving part. For a
            // listed file the page has been read by then.
            const std::string slowPath = inThePage ? "/qvstart/main.asp" : "/f/gpid.dat";
            if (inThePage) {
                ServeMisbehaving(server, slowPath, c.what, page);
            } else {
                server.Serve("/qvstart/main.asp", page);
                ServeMisbehaving(server, slowPath, c.what, kNew);
            }
            TempFolder home;
            setenv("QUOVIX_HOME", home.Path().c_str(), 1);
            home.Write("data/config.ini", "[UPDATE_SERVER]\n" + server.Url("") + "\n");
            home.Write("data/gpid.dat", "old");
            RecordingView view;
            // Declared after the view and the folder, so it is destroyed before them and cannot
            // call a listener that is gone.
            UpdateWorker worker({}, view);
            worker.Start();
            // The count is checked first, because taking the last request of an empty list is
            // undefined.
            ASSERT_TRUE(Eventually([&] {
                return server.RequestCount() > 0 && server.Requests().back().path == slowPath;
            }));
            const auto stopped = std::chrono::steady_clock::now();
            worker.Stop();
            // The clock is read right before Stop and right after it, so the two seconds cover the
            // call alone.
            EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(2));
            EXPECT_EQ(home.Read("data/gpid.dat"), "old");
        }
    }
}

}  // namespace

namespace {

// Many calls from the worker reach the window as their latest values, once.
TEST(LatestProgressTest, TheWindowTakesTheLatestValuesOnce) {
    LatestProgress progress;
    // A new object has nothing to report, so the window need not redraw.
    EXPECT_FALSE(progress.TakeChanged().has_value());
    progress.SetStatusText("a");
    progress.SetRange(1000);
    // Eleven calls are made, but only the last position, 1000, is seen, because each value
    // replaces the one before.
    for (int position = 0; position <= 1000; position += 100) progress.SetPosition(position);
    progress.SetStatusText("b");
    const std::optional<LatestProgress::State> state = progress.TakeChanged();
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->statusText, "b");
    EXPECT_EQ(state->range, 1000);
    EXPECT_EQ(state->position, 1000);
    EXPECT_FALSE(state->finished);
    // Taking the state clears the change mark, so a second call without new values gives nothing.
    EXPECT_FALSE(progress.TakeChanged().has_value());
    // The end counts as a change by itself, even when text, range and position stay the same.
    progress.UpdateFinished();
    EXPECT_TRUE(progress.TakeChanged()->finished);
}

}  // namespace
