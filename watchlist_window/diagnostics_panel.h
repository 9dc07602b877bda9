#pragma once
// The diagnostics controls of the main window: the poll list, the poll's
// status, the log list with its detail field, the date field and the command
// buttons. The window lays them out with no width, so they are never seen,
// yet they stay reachable from the keyboard and their commands work.
#include <QObject>
#include <QString>
#include <memory>

#include "quotes/snapshot.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class QuoteManager;
class QuoteSourceChooser;
class StockDirectory;

class DiagnosticsPanel : public QObject {
    Q_OBJECT
public:
    // The controls are children of window. The snapshot asks the quote
    // service that sources names (none: the first); sources outlives the panel.
    DiagnosticsPanel(const StockDirectory& directory, QuoteManager& quotes, QWidget* window,
                     QuoteSourceChooser* sources = nullptr);
    ~DiagnosticsPanel() override;

    // Every control at x, y with width 0; the poll list only when shown.
    void LayOut(int x, int y, bool pollListShown);
    void ShowPollStatus(const QString& text);
    void RefreshPollList();
    void AppendLog(const QString& line);

Q_SIGNALS:
    // 1015 "加载自选股票".
    void ReloadRequested();
    // 1031 "股价分析".
    void AnalysisRequested();
    // 1045 / 1046: the monitoring files of the date field into today's or
    // yesterday's library.
    void MonitoringLoadRequested(bool today, const QString& date);

private:
    class SnapshotEnd;
    void StartSnapshot();
    void SnapshotDone(const SnapshotResult& result);

    const StockDirectory& directory_;
    QuoteManager& quotes_;
    QWidget* window_;
    QuoteSourceChooser* const sources_;
    QListWidget* pollList_;
    QLineEdit* status_;
    QListWidget* log_;
    QLineEdit* logDetail_;
    QLineEdit* dateField_;
    QPushButton* reload_;
    QPushButton* saveData_;
    QPushButton* snapshot_;
    QPushButton* analysis_;
    QPushButton* loadToday_;
    QPushButton* loadYesterday_;
    std::unique_ptr<SnapshotEnd> snapshotEnd_;
    // The one-time snapshot of all stocks, off the GUI thread; stopped first.
    std::unique_ptr<SnapshotWorker> snapshotWorker_;
};
