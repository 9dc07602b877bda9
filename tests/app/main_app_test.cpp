/*
 * Runs MainApp and SingleInstance against a fresh working folder for each test slot; Qt Test calls
 * init before a slot and cleanup after it. A start without runmain is refused with a message, a
 * full start prepares the folders and the directory, and a further start only signals the instance
 * that already listens. Most slots name the instance by a path inside their own folder, so they
 * cannot meet each other's sockets.
 */
#include "app/main_app.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QSignalSpy>
#include <cstdio>
#include <filesystem>

#include "base/gbk_text.h"
#include "tests/support/message_recorder.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"

using namespace Qt::Literals::StringLiterals;

namespace fs = std::filesystem;

class MainAppTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        messages_ = std::make_unique<MessageRecorder>();
        home_ = std::make_unique<WorkingFolder>();
    }
    void cleanup() {
        // Undoes init in reverse order, so the recorder outlives the folder.
        home_.reset();
        messages_.reset();
    }

    void withoutRunmainOnlyTheMessageIsShown() {
        MainApp app({u"qvmain"_s}, InstanceName());
        QVERIFY(!app.Start());
        QCOMPARE(messages_->texts, QStringList{u"请从主程序启动软件"_s});
        // A refused start leaves no trace: the folder holds not even a socket file, and a probe of
        // the same name finds nobody listening although app is still alive.
        QVERIFY(fs::is_empty(home_->Path()));
        QVERIFY(!SingleInstance(InstanceName()).SignalRunning());
    }

    void startPreparesFoldersAndDirectory() {
        // One save path is absolute and written in GBK, the other is relative; the checks below
        // expect only the absolute one to be created.
        home_->Write("data/config.ini", "[GP_MIN_SAVE_PATH]\r\n" + Gbk(home_->Path() + "分钟/") +
                                            "\r\n[GP_ONE_GP_SAVE_PATH]\r\nrelative/\r\n");
        home_->Write("data/gpid.dat", "sh600000\t" + Gbk("浦发银行") + "\t" + Gbk("银行") + "\r\n");
        // The option -x is passed over, and xrunmainx suffices because the argument only has to
        // contain runmain.
        MainApp app({u"qvmain"_s, u"-x"_s, u"xrunmainx"_s}, InstanceName());
        QVERIFY(app.Start());
        QVERIFY(messages_->texts.isEmpty());
        // current_path() gives no trailing slash while the fixture's path ends in one, hence the
        // added slash.
        QCOMPARE(fs::current_path().string() + "/", home_->Path());
        QVERIFY(fs::is_directory(*home_ / "data"));
        QVERIFY(fs::is_directory(*home_ / "gpdata"));
        QVERIFY(fs::is_directory(*home_ / "分钟"));
        QVERIFY(!fs::exists(*home_ / "relative"));
        QCOMPARE(app.Directory().Count(), 1);
    }

    // A second start, with or without "runmain", asks the running one to show
    // itself and ends without a message.
    void secondStartSignalsTheFirst() {
        MainApp first({u"qvmain"_s, u"runmain"_s}, InstanceName());
        QVERIFY(first.Start());
        QSignalSpy shown(&first.Instance(), &SingleInstance::ShowRequested);
        // Without runmain and with nobody running, the first list would bring up the message; that
        // none appears shows the running instance is tried first.
        for (const QStringList& arguments :
             {QStringList{u"qvmain"_s}, QStringList{u"qvmain"_s, u"runmain"_s}}) {
            MainApp second(arguments, InstanceName());
            QVERIFY(!second.Start());
        }
        // The requests may still be on their way, so QTRY_COMPARE keeps the event loop running
        // until both are counted or its time runs out.
        QTRY_COMPARE(shown.count(), 2);
        QVERIFY(messages_->texts.isEmpty());
    }

    // The real program, started a second time in the same profile, signals
    // the running instance and ends at once, with or without "runmain".
    void secondProgramSignalsAndEnds() {
        // The child process works out its instance name by itself, so the test has to listen on
        // the default name instead of InstanceName().
        SingleInstance running(SingleInstance::DefaultName());
        QVERIFY(running.Listen());
        QSignalSpy shown(&running, &SingleInstance::ShowRequested);
        // QProcess supplies the program name itself, so these lists hold only what follows it.
        for (const QStringList& arguments : {QStringList{u"runmain"_s}, QStringList{}}) {
            QProcess second;
            second.start(QStringLiteral(QVMAIN_PATH), arguments);
            QVERIFY(second.waitForFinished(30000));
            QCOMPARE(second.exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.exitCode(), 0);
        }
        QTRY_COMPARE(shown.count(), 2);
        QVERIFY(fs::is_empty(home_->Path()));
    }

    // A socket file left behind by a crashed run does not stop the next start.
    void leftoverSocketIsReplaced() {
        const std::string path = home_->Path() + "instance";
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        // bind creates the socket file and closing the descriptor does not remove it, which leaves
        // a file that nobody listens on.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(fs::exists(path));
        SingleInstance next(InstanceName());
        QVERIFY(!next.SignalRunning());
        // Binding to a path that exists fails, so Listen has to clear the dead file first.
        QVERIFY(next.Listen());
        QVERIFY(SingleInstance(InstanceName()).SignalRunning());
    }

    // While one start holds the name, another cannot claim it (nor remove
    // its live socket); the running one still answers.
    void aClaimedNameIsNotTakenOver() {
        SingleInstance first(InstanceName());
        QVERIFY(first.Listen());
        SingleInstance second(InstanceName());
        QVERIFY(!second.Listen());
        QSignalSpy shown(&first, &SingleInstance::ShowRequested);
        QVERIFY(SingleInstance(InstanceName()).SignalRunning());
        QTRY_COMPARE(shown.count(), 1);
    }

    // One working folder is one instance, however its path is written.
    void theNameFollowsTheCanonicalFolder() {
        fs::create_directory(*home_ / "q");
        fs::create_directory_symlink(*home_ / "q", *home_ / "link");
        QStringList names;
        // Plain, with a trailing slash, through the symbolic link and with a dot step: four
        // spellings of the same folder.
        for (const std::string& folder : {home_->Path() + "q", home_->Path() + "q/",
                                          home_->Path() + "link", home_->Path() + "./q"}) {
            qputenv("QUOVIX_HOME", QByteArray::fromStdString(folder));
            names << SingleInstance::DefaultName();
        }
        // The test has not created this folder, so a name must also come out for a path that is
        // missing beforehand.
        qputenv("QUOVIX_HOME", QByteArray::fromStdString(home_->Path() + "other"));
        const QString other = SingleInstance::DefaultName();
        QCOMPARE(names.count(names.front()), 4);
        QVERIFY(other != names.front());
    }

private:
    // Usable only between init and cleanup, since it reads home_; the name doubles as the path of
    // the socket file.
    QString InstanceName() const { return QString::fromStdString(home_->Path() + "instance"); }

    std::unique_ptr<MessageRecorder> messages_;
    std::unique_ptr<WorkingFolder> home_;
};

QV_WIDGET_TEST_MAIN(MainAppTest)
#include "main_app_test.moc"
