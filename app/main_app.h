#pragma once
// The start of qvmain: one instance, started by the launcher, in its program
// folder with its folders made, the stock directory loaded and the shared
// fonts ready; then the main window until the user quits.
#include <QPointer>
#include <QStringList>
#include <memory>

#include "app/analysis_commands.h"
#include "app/single_instance.h"
#include "detail_window/detail_windows.h"
#include "quotes/daily_volume_loader.h"
#include "quotes/day_figures.h"
#include "quotes/main_force_feed.h"
#include "quotes/quote_manager.h"
#include "quotes/quote_source_chooser.h"
#include "quotes/stock_directory.h"
#include "recording/market_recorder.h"
#include "ui_common/main_force_signals.h"
#include "ui_common/recording_signals.h"

class MainWindow;
class StockHallWindow;

class MainApp {
public:
    // arguments as QCoreApplication::arguments() gives them (program first).
    explicit MainApp(QStringList arguments, QString instanceName = SingleInstance::DefaultName());
    ~MainApp();

    // Everything before the main window. False when the process ends at once:
    // another instance was asked to show itself, or "runmain" is missing.
    bool Start();
    // Start, then the main window until "退出程序"; the exit code.
    int Run();

    StockDirectory& Directory() { return directory_; }
    SingleInstance& Instance() { return instance_; }
    QuoteManager& Quotes() { return quotes_; }

private:
    bool OtherStartRuns();
    // After the table import replaced data/gpid.dat: the directory anew, and
    // the hall's categories and quotes with it.
    void ReloadDirectory();
    // Starts or stops the recorder as "[RECORD_MARKET]" says now.
    void ApplyRecordingOption();

    QStringList arguments_;
    SingleInstance instance_;
    StockDirectory directory_;
    QuoteManager quotes_;
    // Shared by the poll, the hall and the snapshot; the take-over as the
    // user's options say once the program folder is the current one.
    QuoteSourceChooser sources_{
        true, {.retryFirstEvery = QuoteSourceSettings::RetryOr(std::chrono::minutes(3))}};
    DayFiguresBook figures_;
    // Started with the main window; stopped before the book it fills.
    DailyVolumeLoader volumes_;
    MainForceSignals feedSignals_;
    // Started with the main window; stopped before the signals it reports to.
    MainForceFeed feed_{directory_, {}, &feedSignals_};
    RecordingSignals recordingSignals_;
    // Made once the working folder is current; running while the option says
    // so. Declared before the analysis commands, whose loads ask it for days.
    std::unique_ptr<MarketRecorder> recorder_;
    // Declared after the QuoteManager: its windows are closed first.
    DetailWindows detailWindows_;
    AnalysisCommands analysis_;
    std::unique_ptr<MainWindow> window_;
    // Made by the main window when its tab is first chosen.
    QPointer<StockHallWindow> hall_;
};
