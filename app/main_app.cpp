/*
 * Builds the program's parts, joins them and runs them until the user quits. Start settles which
 * process runs, makes the folders and loads the directory; Run then creates the window and the
 * recorder, connects their signals, starts the background parts and enters the event loop. The
 * parts reach one another through callbacks that capture this, and window_, hall_ and recorder_
 * stay null until they are made.
 */
#include "app/main_app.h"

#include <QApplication>
#include <QThread>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/daily_volume_history.h"
#include "app/launch_arguments.h"
#include "base/gbk_text.h"
#include "base/program_paths.h"
#include "base/section_file.h"
#include "base/settings_keys.h"
#include "base/user_options.h"
#include "stock_hall/stock_hall_window.h"
#include "ui_common/message_box.h"
#include "ui_common/shared_resources.h"
#include "watchlist_window/main_window.h"

namespace {
// 30 tries with pauses of 100 ms: about three seconds, besides the time the connection attempts
// take.
constexpr int kClaimAttempts = 30;
constexpr int kClaimPauseMs = 100;
}  // namespace

MainApp::MainApp(QStringList arguments, QString instanceName)
    : arguments_(std::move(arguments)),
      instance_(std::move(instanceName)),
      volumes_(DailyVolumeHistory(quotes_), figures_),
      detailWindows_(quotes_,
                     [this](const std::string& code) {
                         // Null before Run makes the window, and also while it is being destroyed,
                         // since reset() clears the pointer before it deletes.
                         if (window_ != nullptr) window_->AddStock(code);
                     }),
      analysis_(directory_, detailWindows_, [this] { ReloadDirectory(); }) {
    detailWindows_.SetRecordTrade([this](const std::string& code) {
        if (window_ != nullptr) window_->RecordTrade(code);
    });
}

// Defined here because unique_ptr needs the complete MainWindow to delete it, and the header only
// declares that class.
MainApp::~MainApp() = default;

bool MainApp::OtherStartRuns() {
    // Another start claimed the name between our signal and our claim: it is
    // the one that runs, as soon as it listens. When nobody answers, the name
    // could not be taken at all and this start runs without it.
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        // Success means the show request was sent as well, so the caller has nothing left to do
        // but end.
        if (instance_.SignalRunning()) return true;
        QThread::msleep(kClaimPauseMs);
    }
    return false;
}

bool MainApp::Start() {
    // Comes before the check for "runmain", so a start without it still brings up a running
    // instance and shows no message.
    if (instance_.SignalRunning()) return false;

    std::vector<std::string> arguments;
    for (qsizetype i = 1; i < arguments_.size(); ++i)
        arguments.push_back(arguments_[i].toStdString());
    if (!StartedByLauncher(arguments)) {
        ShowMessage(nullptr, QStringLiteral("Quovix"), QStringLiteral("请从主程序启动软件"));
        return false;
    }
    if (!instance_.Listen() && OtherStartRuns()) return false;

    const std::string folder = GetProgramFolder(true);
    MakePath(folder + "data/");
    MakePath(folder + "gpdata/");
    // Paths in the settings are GBK; the file system speaks UTF-8.
    for (const char* key : {kMinuteSavePathKey, kOneStockSavePathKey}) {
        const std::string path = ReadConfigValue(key);
        if (!path.empty()) MakePath(GbkToUtf8(path));
    }
    directory_.Load(folder + "data/gpid.dat");
    sources_.SetTakeOver(ReadQuoteTakeOver());
    CreateSharedResources();
    return true;
}

void MainApp::ApplyRecordingOption() {
    // Run calls this once and OptionsChanged calls it again whichever option changed, so Start or
    // Stop can come twice in a row.
    if (recorder_ == nullptr) return;
    if (ReadUserOptions().recordMarket)
        recorder_->Start();
    else
        recorder_->Stop();
}

void MainApp::ReloadDirectory() {
    directory_.Load(GetProgramFolder() + "data/gpid.dat");
    // hall_ is a QPointer: it is null before the hall is made and turns null again when the hall
    // is deleted.
    if (hall_ != nullptr) hall_->DirectoryReloaded();
}

int MainApp::Run() {
    // The exit code is 0 both when another instance took over and when "runmain" is missing.
    if (!Start()) return 0;
    // Popups close while the main window is hidden in the tray: only
    // "退出程序" ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    window_ = std::make_unique<MainWindow>(MainWindowParts{
        directory_, quotes_, detailWindows_, &feedSignals_,
        [this](QWidget* parent) {
            auto* hall = new StockHallWindow(
                directory_, detailWindows_,
                [this](const std::string& code) { window_->AddStock(code); },
                [this] { feed_.RequestMainForceRefresh(); }, &sources_, parent);
            QObject::connect(&feedSignals_, &MainForceSignals::CycleEnded, hall,
                             &StockHallWindow::MainForceCycleEnded);
            // Its detail windows stay open; their wheel has no list any more.
            const DetailOpener* opener = hall;
            // destroyed is emitted from the QObject destructor, when the hall's own part is
            // already gone, so the DetailOpener pointer is taken beforehand. The context is the
            // parent, not the dying hall.
            QObject::connect(hall, &QObject::destroyed, parent,
                             [this, opener] { detailWindows_.ForgetOpener(opener); });
            hall_ = hall;
            return hall;
        },
        &sources_, &figures_});
    analysis_.Attach(*window_);
    recorder_ =
        std::make_unique<MarketRecorder>(directory_, MarketRecorderSettings(), &recordingSignals_);
    // The bare pointer stays valid: recorder_ is declared before analysis_ and so is destroyed
    // after it.
    analysis_.SetRecordedDayWriter(
        [recorder = recorder_.get()](const std::string& date) { recorder->WriteDay(date); });
    QObject::connect(window_.get(), &MainWindow::OptionsChanged, window_.get(),
                     [this] { ApplyRecordingOption(); });
    // With the window as context, a signal emitted on another thread is handled in the window's
    // thread, and none is handled once the window is gone.
    QObject::connect(&recordingSignals_, &RecordingSignals::Stopped, window_.get(), [this] {
        ShowMessage(window_.get(), QStringLiteral("Quovix"),
                    QStringLiteral("录制全市场分钟数据已停止: 磁盘已满或不能写入"));
    });
    QObject::connect(&recordingSignals_, &RecordingSignals::DayFileWritten, window_.get(),
                     [this](const QString& date) {
                         window_->AppendLog(QStringLiteral("全市场分钟数据已写入 ") + date);
                     });
    QObject::connect(&instance_, &SingleInstance::ShowRequested, window_.get(),
                     &MainWindow::ShowFromTray);
    QObject::connect(window_.get(), &MainWindow::AboutRequested, window_.get(), [this] {
        AboutDialog about(window_.get());
        about.exec();
    });
    // Queued, so quit runs from the event loop after the code that emitted Finished has returned.
    QObject::connect(window_.get(), &MainWindow::Finished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window_->show();
    feed_.Start();
    ApplyRecordingOption();
    volumes_.Start();
    const int code = QApplication::exec();
    // Stopped in the reverse order of starting, while the window still exists; the window then
    // goes before the members it was given references to.
    volumes_.Stop();
    recorder_->Stop();
    feed_.Stop();
    window_.reset();
    return code;
}
