#include "app/analysis_commands.h"

#include "analysis/analysis_dialog.h"
#include "analysis/monitoring_files.h"
#include "detail_window/detail_windows.h"
#include "ui_common/post_to_gui.h"
#include "watchlist_window/main_window.h"

// Hands the end of a load to the GUI thread.
class AnalysisCommands::LoadEnd : public MinuteLoadListener {
public:
    LoadEnd(AnalysisCommands* commands, bool today) : commands_(commands), today_(today) {}
    void MinuteLoadEnded(const std::string&) override {
        PostToGui(commands_,
                  [commands = commands_, today = today_] { commands->LoadEnded(today); });
    }

private:
    AnalysisCommands* commands_;
    bool today_;
};

AnalysisCommands::AnalysisCommands(StockDirectory& directory, DetailWindows& detailWindows,
                                   std::function<void()> reloadDirectory)
    : directory_(directory),
      detailWindows_(detailWindows),
      reloadDirectory_(std::move(reloadDirectory)),
      todayEnd_(std::make_unique<LoadEnd>(this, true)),
      yesterdayEnd_(std::make_unique<LoadEnd>(this, false)) {}

AnalysisCommands::~AnalysisCommands() {
    todayLoader_.reset();
    yesterdayLoader_.reset();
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
    std::unique_ptr<MinuteLibraryLoader>& loader = today ? todayLoader_ : yesterdayLoader_;
    if (loader != nullptr && loader->Loading()) return;
    loader = std::make_unique<MinuteLibraryLoader>(
        directory_, today ? today_ : yesterday_,
        MinuteLoadSettings{MinuteSavePathPrefix(date.toStdString())},
        today ? todayEnd_.get() : yesterdayEnd_.get());
    loader->Start();
}

void AnalysisCommands::LoadEnded(bool today) {
    if (window_ == nullptr) return;
    window_->AppendLog(today ? QStringLiteral("加载完成 数据己加入todaylib")
                             : QStringLiteral("加载完成 数据己加入yestodaylib"));
}
