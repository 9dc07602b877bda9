/*
 * These tests drive LauncherWindow through a live Qt event loop and watch it from outside. The
 * fixture points QUOVIX_HOME at a temporary folder, writes the configuration there and collects
 * message boxes through a hook. RunLauncher shows and starts a window and waits for its Closed
 * signal. A shell script stands in for the main program and leaves a record file, and since it
 * runs as a process of its own, tests wait for that file after the window has closed. Local HTTP
 * servers play the update server, including ones that stall or misbehave.
 */
#include "launcher/launcher_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "common/md5.h"
#include "tests/support/misbehaving_routes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "ui_common/message_box.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The application lives from before the first test to after the last.
class ApplicationEnvironment : public ::testing::Environment {
public:
    // The platform is chosen before QApplication is built, because Qt reads the variable during
    // construction. A value that is already set wins, so the tests can also be run on a real
    // display.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    // The application is destroyed here rather than with the static objects, when parts of Qt may
    // already be gone.
    void TearDown() override { app_.reset(); }

private:
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are
    // members, declared before app_ to outlive it. The name is a writable array because argv takes
    // char pointers that are not const.
    int argc_ = 1;
    char name_[32] = "launcher_window_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Initialising this variable registers the environment before main runs the tests. GoogleTest
// takes ownership and deletes it.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Runs the event loop until done() holds; false when it never does.
bool WaitFor(const std::function<bool()>& done) {
    // The limit is in milliseconds and turns a hang into a failed test.
    return QTest::qWaitFor(done, 30000);
}

// A folder with a stand-in main program that records its arguments and its
// working folder, one per line, into record.txt beside itself.
class ProgramFolder {
public:
    // The script writes to record.tmp and then renames it, so a test that polls for record.txt
    // never reads half a record. It finds its folder from its own path, so a copy placed elsewhere
    // records beside the copy.
    ProgramFolder() {
        folder_.Write(
            "qvmain",
            "#!/bin/sh\n"
            "here=$(dirname \"$0\")\n"
            "{ printf '%s\\n' \"$@\"; pwd; } > \"$here/record.tmp\" && mv \"$here/record.tmp\" "
            "\"$here/record.txt\"\n");
        // The script can be started only with its execute bit set.
        std::filesystem::permissions(folder_ / "qvmain", std::filesystem::perms::owner_all);
    }
    QString MainProgram() const { return QString::fromStdString(folder_ / "qvmain"); }
    // Empty as long as the script has not finished, which the tests use as the sign that nothing
    // was started.
    std::string Record() const { return folder_.Read("record.txt"); }
    const TempFolder& Folder() const { return folder_; }

private:
    TempFolder folder_;
};

class LauncherWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QUOVIX_HOME", home_.Path().c_str(), 1);
        SetConfig("");
        // The hook captures the fixture, so TearDown has to remove it before the fixture is gone.
        SetMessageHook([this](const QString& caption, const QString& text) {
            messages_.push_back(caption + u"|"_s + text);
        });
    }
    void TearDown() override {
        SetMessageHook({});
        unsetenv("QUOVIX_HOME");
    }
    // Replaces the whole file on each call. An empty argument leaves a blank line under its
    // section, which stands for a setting that was not made.
    void SetConfig(const std::string& updateServer, const std::string& site = "") {
        home_.Write("data/config.ini",
                    "[UPDATE_SERVER]\n" + updateServer + "\n[PRODUCT_SITE]\n" + site + "\n");
    }
    // Runs a launcher window to its end; false when it never closes.
    bool RunLauncher(const QString& mainProgram) {
        LauncherWindow window(mainProgram);
        bool closed = false;
        // Connected before Start, so that a window that closes quickly is not missed.
        QObject::connect(&window, &LauncherWindow::Closed, [&] { closed = true; });
        window.show();
        window.Start();
        return WaitFor([&] { return closed; });
    }

    TempFolder home_;
    QStringList messages_;
};

TEST_F(LauncherWindowTest, IsAFramelessSplashWithItsControlsOverThePicture) {
    LauncherWindow window(u"/nowhere/qvmain"_s);
    window.show();
    EXPECT_EQ(window.size(), QSize(400, 300));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.windowTitle(), u"Quovix v1.0"_s);
    const auto labels = window.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->geometry(), QRect(5, 264, 390, 14));
    const auto bars = window.findChildren<QProgressBar*>();
    ASSERT_EQ(bars.size(), 1);
    // The bar ends at 283 + 12 = 295, inside the height of 300, and begins below the label, which
    // ends at 264 + 14 = 278. Both leave 5 pixels free on the left and right.
    EXPECT_EQ(bars.front()->geometry(), QRect(5, 283, 390, 12));

    // Status texts reach the window as GBK bytes, so it has to convert them before the label shows
    // them.
    window.ShowProgress({"0 / 10 \xD7\xD6\xBD\xDA", 10, 25, false});  // GBK for 字节
    EXPECT_EQ(labels.front()->text(), QString::fromUtf8("0 / 10 字节"));
    EXPECT_EQ(bars.front()->value(), 10);

    bool closed = false;
    QObject::connect(&window, &LauncherWindow::Closed, [&] { closed = true; });
    // Escape would close a plain dialog, but must leave the splash open, while Return closes it.
    // sendEvent delivers at once, so the results can be checked without running the event loop.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.isVisible());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(LauncherWindowTest, ContextMenuOpensTheAboutBox) {
    LauncherWindow window(u"/nowhere/qvmain"_s);
    window.show();
    // The menu holds up sendEvent below until it is closed, so the step that operates it is queued
    // first and runs inside the menu's own event loop.
    QTimer::singleShot(0, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menu->actions().front()->trigger();
            // Triggering an action from code does not close the menu, and the test would hang
            // without this.
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            window.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&window, &event);
    auto* about = window.findChild<QDialog*>(u"aboutBox"_s);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QString::fromUtf8("关于 Quovix"));
    QStringList texts;
    for (const QLabel* label : about->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Quovix 2.0版")));
    auto* ok = about->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QString::fromUtf8("确定"));
    ok->click();
    // The box is deleted only after control returns to the event loop, so the test waits until the
    // lookup finds nothing.
    EXPECT_TRUE(WaitFor([&] { return window.findChild<QDialog*>(u"aboutBox"_s) == nullptr; }));
}

TEST_F(LauncherWindowTest, StartsTheMainProgramWhateverTheServerDid) {
    TestHttpServer server;
    const std::string content = "fresh data\r\n";
    // The list line holds the digest, the path with a backslash and the address. The digest is
    // computed from the served content, so the download is accepted.
    server.Serve("/good/qvstart/main.asp", "page\r\n[HTML_END]\r\n[FILE_LIST_BEGIN]\r\n" +
                                               Md5::HexOf(content) + " data\\gpid.dat " +
                                               server.Url("/f/gpid.dat") + "\r\n");
    server.Serve("/f/gpid.dat", content);
    server.Serve("/unmarked/qvstart/main.asp", "no marker here");
    // The gpid member is the expected content of data/gpid.dat after the run, empty where no
    // update took place.
    const struct {
        const char* what;
        std::string server;
        const char* gpid;
    } cases[] = {
        {"no update server", "", ""},
        {"an unreachable server", "http://127.0.0.1:1", ""},
        {"a page without its marker", server.Url("/unmarked"), ""},
        {"a page that updates a file", server.Url("/good"), "fresh data\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a record from the case before cannot pass for this one.
        ProgramFolder program;
        SetConfig(c.server);
        std::filesystem::remove(home_ / "data/gpid.dat");
        ASSERT_TRUE(RunLauncher(program.MainProgram()));
        ASSERT_TRUE(WaitFor([&] { return !program.Record().empty(); }));
        // The temporary folder's path ends with a slash and pwd prints none, so the last character
        // is dropped before comparing.
        std::string folder = home_.Path();
        folder.pop_back();
        // The first line is the program's single argument and the second its working folder, which
        // must be the home folder and not the one the program lies in.
        EXPECT_EQ(program.Record(), "runmain\n" + folder + "\n");
        EXPECT_EQ(home_.Read("data/gpid.dat"), c.gpid);
        EXPECT_TRUE(messages_.isEmpty());
    }
}

// The shortened bounds stand for the real ones: a server that never answers
// or drips holds the splash only until they pass.
TEST_F(LauncherWindowTest, StartsTheMainProgramWhenTheServerMisbehaves) {
    // Nothing reads this object. The shorter bounds depend on its being in scope, so it must stay
    // declared outside the loop.
    const ShortDownloadLimits limits;
    for (const MisbehaviourCase& c : AllMisbehaviours()) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        ServeMisbehaving(server, "/qvstart/main.asp", c.what, "page\r\n[HTML_END]\r\n");
        ProgramFolder program;
        SetConfig(server.Url(""));
        ASSERT_TRUE(RunLauncher(program.MainProgram()));
        ASSERT_TRUE(WaitFor([&] { return !program.Record().empty(); }));
        // Eight characters cover runmain and its line end.
        EXPECT_EQ(program.Record().substr(0, 8), "runmain\n");
        EXPECT_TRUE(messages_.isEmpty());
    }
}

TEST_F(LauncherWindowTest, TellsWhereToGetAMissingMainProgram) {
    SetConfig("", "http://quovix.example/download/");
    // The window must close even though there is no program to start.
    ASSERT_TRUE(RunLauncher(u"/nowhere/qvmain"_s));
    ASSERT_EQ(messages_.size(), 1);
    // The configured site ends with a slash, which the message leaves out.
    EXPECT_EQ(messages_.front(),
              QString::fromUtf8("Quovix v1.0|执行文件未找到,请从官网下载最新版本软件,谢谢 \n"
                                "官网 http://quovix.example/download"));
}

// A main program that is there but cannot be started gets the same message as
// a missing one; a qvmain that an update put into the working folder is the
// one started.
TEST_F(LauncherWindowTest, StartsTheWorkingFolderProgramOrTellsWhyNot) {
    ProgramFolder program;
    // With only the read bit left the file exists but cannot be executed.
    std::filesystem::permissions(program.MainProgram().toStdString(),
                                 std::filesystem::perms::owner_read);
    ASSERT_TRUE(RunLauncher(program.MainProgram()));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().contains(QString::fromUtf8("执行文件未找到")));

    // Cleared so that the check at the end sees only messages of the second run.
    messages_.clear();
    ProgramFolder installed;
    // The copy keeps the execute bit. The launcher is still given the program that cannot start,
    // so a record in the home folder proves that the copy there was preferred.
    std::filesystem::copy_file(installed.MainProgram().toStdString(), home_ / "qvmain");
    ASSERT_TRUE(RunLauncher(program.MainProgram()));
    ASSERT_TRUE(WaitFor([&] { return home_.Read("record.txt") != ""; }));
    EXPECT_EQ(home_.Read("record.txt").substr(0, 8), "runmain\n");
    EXPECT_TRUE(messages_.isEmpty());
    std::filesystem::remove(home_ / "qvmain");
}

TEST_F(LauncherWindowTest, ClosingEarlyStopsTheUpdateAndStartsNothing) {
    TestHttpServer server;
    server.ServeStall("/qvstart/main.asp");
    SetConfig(server.Url(""));
    ProgramFolder program;
    {
        LauncherWindow window(program.MainProgram());
        window.show();
        window.Start();
        // The window is closed only after the request has arrived, so the close meets a download
        // that is under way.
        ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == 1; }));
        window.close();
    }  // the window's worker is stopped and joined here
    // Delivers whatever the worker may have queued before it ended, so a late start or message
    // would show up in the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(program.Record(), "");
    EXPECT_TRUE(messages_.isEmpty());
}

// The built program itself, beside a stand-in main program.
TEST_F(LauncherWindowTest, ProgramStartsTheMainProgramBesideIt) {
    ProgramFolder program;
    // The launcher gets no argument for the main program, so it has to find the qvmain in its own
    // folder.
    std::filesystem::copy_file(QVSTART_PATH, program.Folder() / "qvstart");
    QProcess launcher;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The launcher is a separate process and learns its home folder and platform from this
    // environment.
    environment.insert(u"QUOVIX_HOME"_s, QString::fromStdString(home_.Path()));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    launcher.setProcessEnvironment(environment);
    launcher.start(QString::fromStdString(program.Folder() / "qvstart"), {});
    ASSERT_TRUE(launcher.waitForFinished(60000));
    EXPECT_EQ(launcher.exitCode(), 0);
    ASSERT_TRUE(WaitFor([&] { return !program.Record().empty(); }));
    std::string folder = home_.Path();
    folder.pop_back();
    EXPECT_EQ(program.Record(), "runmain\n" + folder + "\n");
    // Without an update server no settings page is stored.
    EXPECT_EQ(home_.Read("data/main.htm"), "");
}

}  // namespace
