#pragma once
// The analysis dialog (股价分析): screenings of a day's snapshot file, of the
// minute libraries and of an exported stock table, the import of that table
// into the stock directory file, and a list of found stocks whose detail
// windows it opens and moves through. Opened modally by the main window; it
// blocks only that window (window-modal), so the detail windows it opens
// take the mouse wheel while it is open.
//
// Threads: every command starts on the GUI thread; file work and scans of a
// whole library run on one job thread at a time, and the monitoring-file
// load on the dialog's loader. Both hand values back through PostToGui and
// are stopped before the dialog goes.
#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "analysis/minute_library_loader.h"
#include "analysis/minute_load_signals.h"
#include "analysis/screening.h"
#include "analysis/shared_minute_library.h"
#include "analysis/snapshot_screening.h"
#include "analysis/table_import.h"
#include "base/background_job.h"
#include "detail_window/detail_opener.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class StockDirectory;

class AnalysisDialog : public QDialog, public DetailOpener {
    Q_OBJECT
public:
    // Command buttons by their resource ids; each button's objectName is
    // "command" and its id.
    enum Command {
        kToday = 1035,
        kDescribeStock = 1037,
        kLoadMinutes = 1036,
        kStockDayData = 1040,  // in its place, without a command
        kByChange = 1032,
        kLowDropMethod1 = 1039,
        kAtHigh = 1034,
        kLowNearClose = 1043,
        kRising = 1046,
        kAboveAverage = 1047,
        kInsiderCheck = 1041,
        kTableScreen = 1050,
        kTableImport = 1051,
        kClearStocks = 1044,
        kOpenDetail = 1045,
    };

    // today: the process-wide library of today (取指定股票价格走势, 老鼠仓检测).
    // reloadDirectory runs on the GUI thread after the table import replaced
    // data/gpid.dat; the directory's owner reloads it when no worker reads it.
    AnalysisDialog(const StockDirectory& directory, SharedMinuteLibrary& today,
                   DetailWindowService& detailWindows, std::function<void()> reloadDirectory,
                   QWidget* parent = nullptr);
    ~AnalysisDialog() override;

    // DetailOpener: moves the selection of the list of stocks, shows the
    // position in the caption and returns the new item's text (GBK).
    std::string MoveInList(int wheel) override;
    bool AlwaysOpensNewWindow() const override { return true; }

    // The dialog's own libraries, a day or a range of days
    // (加载当前时间所有股票数据, 方法1).
    const SharedMinuteLibrary& OwnLibrary() const { return own_; }

private:
    void CreateControls();
    QPushButton* AddButton(Command command, const QString& caption);
    void SetToday();
    void DescribeStock();
    void LoadMinutes();
    void ScreenSnapshotFile(SnapshotRule rule);
    void ScreenLowDropsToFile();
    void CheckInsiderDrops();
    void ScreenTable();
    void ImportTable();
    // Asks first when the table would shrink the list, then imports.
    void ConfirmImport(const TableImportPlan& plan);
    void ShowImport(TableImport result, bool updateReplaces);
    std::string DirectoryPath() const;
    void OpenSelected();

    // Runs work on the job thread (after the job before it) and the callable
    // it returns on the GUI thread.
    void RunJob(std::function<std::function<void()>()> work);
    // Adds the picks to the lists, shows their count in the caption and, with
    // showResult, the result text in the result field.
    void ShowScreening(const Screening& screening, bool showResult);
    void AddItem(QListWidget* list, const std::string& gbk);
    void ShowResultText(const std::string& gbk);
    std::string Date() const;

    const StockDirectory& directory_;
    SharedMinuteLibrary& today_;
    DetailWindowService& detailWindows_;
    std::function<void()> reloadDirectory_;
    const std::string folder_;  // the working folder, ending with "/"

    SharedMinuteLibrary own_;
    MinuteLoadSignals loadSignals_;
    std::unique_ptr<MinuteLibraryLoader> loader_;
    bool loadingRange_ = false;  // the load under way is of more than one day
    BackgroundJob job_;

    std::map<Command, QPushButton*> buttons_;
    QLineEdit* date_ = nullptr;         // 1033
    QLineEdit* lastDate_ = nullptr;     // the last day of a range, or empty
    QLineEdit* priceChange_ = nullptr;  // 1028
    QLineEdit* openChange_ = nullptr;   // 1029
    QLineEdit* lowDrop_ = nullptr;      // 1042
    QListWidget* log_ = nullptr;        // 1012
    QListWidget* stocks_ = nullptr;     // 1014
    QPlainTextEdit* result_ = nullptr;  // 1038
};
