#pragma once
// The analysis side of the main window's diagnostics: the analysis dialog
// (1031) and the loads of the day's monitoring files into the process-wide
// minute libraries of today (1045) and yesterday (1046), each on a loader of
// its own; a press while its load runs starts nothing.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "analysis/minute_library_loader.h"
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
    ~AnalysisCommands() override;

    // Answers the window's commands and reports into its log list.
    void Attach(MainWindow& window);

private:
    class LoadEnd;
    void OpenDialog();
    void StartLoad(bool today, const QString& date);
    void LoadEnded(bool today);

    StockDirectory& directory_;
    DetailWindows& detailWindows_;
    std::function<void()> reloadDirectory_;
    QPointer<MainWindow> window_;
    SharedMinuteLibrary today_;
    SharedMinuteLibrary yesterday_;
    std::unique_ptr<LoadEnd> todayEnd_;
    std::unique_ptr<LoadEnd> yesterdayEnd_;
    // After the listeners: stopped before them.
    std::unique_ptr<MinuteLibraryLoader> todayLoader_;
    std::unique_ptr<MinuteLibraryLoader> yesterdayLoader_;
};
