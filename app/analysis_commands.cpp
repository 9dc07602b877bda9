/*
 * Turns the main window's analysis requests into a modal dialog or a background load. Attach wires
 * the window's signals; each load then fills the shared library of its day, and its LoadEnded
 * signal ends as a line in the window's log.
 */
#include "app/analysis_commands.h"

#include "analysis/analysis_dialog.h"
#include "detail_window/detail_windows.h"
#include "recording/monitoring_files.h"
#include "watchlist_window/main_window.h"

AnalysisCommands::AnalysisCommands(StockDirectory& directory, DetailWindows& detailWindows,
                                   std::function<void()> reloadDirectory)
    : directory_(directory),
      detailWindows_(detailWindows),
      reloadDirectory_(std::move(reloadDirectory)) {
    // window_ is null until Attach and again once the window is destroyed; the line is then
    // dropped.
    const auto logLine = [this](const QString& line) {
        if (window_ != nullptr) window_->AppendLog(line);
    };
    connect(&todaySignals_, &MinuteLoadSignals::LoadEnded, this,
            [logLine] { logLine(QStringLiteral("加载完成 数据己加入todaylib")); });
    connect(&yesterdaySignals_, &MinuteLoadSignals::LoadEnded, this,
            [logLine] { logLine(QStringLiteral("加载完成 数据己加入yestodaylib")); });
}

void AnalysisCommands::Attach(MainWindow& window) {
    window_ = &window;
    connect(&window, &MainWindow::AnalysisRequested, this, &AnalysisCommands::OpenDialog);
    connect(&window, &MainWindow::MonitoringLoadRequested, this, &AnalysisCommands::StartLoad);
}

void AnalysisCommands::OpenDialog() {
    AnalysisDialog dialog(directory_, today_, detailWindows_, reloadDirectory_, window_);
    dialog.exec();
    // Its windows stay open; their wheel has no list to move through any more.
    detailWindows_.ForgetOpener(&dialog);
}

void AnalysisCommands::StartLoad(bool today, const QString& date) {
    // A reference, so that the new loader lands in the member for the chosen day. A finished
    // loader is replaced by it, a running one is left alone.
    std::unique_ptr<MinuteLibraryLoader>& loader = today ? todayLoader_ : yesterdayLoader_;
    if (loader != nullptr && loader->Loading()) return;
    const std::string day = date.toStdString();
    MinuteLoadSettings settings{{{day, MinuteSavePathPrefix(day)}}, {}};
    // The writer and the day are captured by copy because the call happens later, on the loader's
    // thread. An empty writer is left out, as calling one would throw.
    if (today && writeRecordedDay_)
        settings.prepare = [write = writeRecordedDay_, day] { write(day); };
    loader = std::make_unique<MinuteLibraryLoader>(directory_, today ? today_ : yesterday_,
                                                   std::move(settings),
                                                   today ? &todaySignals_ : &yesterdaySignals_);
    loader->Start();
}
