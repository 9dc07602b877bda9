#pragma once
// The analysis side of the main window's diagnostics: the analysis dialog
// (1031) and the loads of the day's monitoring files into the process-wide
// minute libraries of today (1045) and yesterday (1046), each on a loader of
// its own; a press while its load runs starts nothing. 1045 has the day's
// recording written first.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "analysis/minute_library_loader.h"
#include "analysis/minute_load_signals.h"
#include "analysis/shared_minute_library.h"

class DetailWindows;
class MainWindow;
class StockDirectory;

class AnalysisCommands : public QObject {
    Q_OBJECT
public:
    // reloadDirectory: after the dialog's table import replaced data/gpid.dat.
    AnalysisCommands(StockDirectory& directory, DetailWindows& detailWindows,
                     std::function<void()> reloadDirectory);

    // Answers the window's commands and reports into its log list.
    void Attach(MainWindow& window);
    // Before 1045 reads a day's files, write(date) runs on its loader's
    // thread: the recorder writes the day's file from its journal.
    void SetRecordedDayWriter(std::function<void(const std::string& date)> write) {
        writeRecordedDay_ = std::move(write);
    }

    // The library in place of today (1045) or yesterday (1046).
    std::shared_ptr<const MinuteLibrary> Library(bool today) const {
        return (today ? today_ : yesterday_).Current();
    }

private:
    void OpenDialog();
    void StartLoad(bool today, const QString& date);

    StockDirectory& directory_;
    DetailWindows& detailWindows_;
    std::function<void()> reloadDirectory_;
    std::function<void(const std::string&)> writeRecordedDay_;
    QPointer<MainWindow> window_;
    SharedMinuteLibrary today_;
    SharedMinuteLibrary yesterday_;
    MinuteLoadSignals todaySignals_;
    MinuteLoadSignals yesterdaySignals_;
    // After the listeners: stopped before them.
    std::unique_ptr<MinuteLibraryLoader> todayLoader_;
    std::unique_ptr<MinuteLibraryLoader> yesterdayLoader_;
};
