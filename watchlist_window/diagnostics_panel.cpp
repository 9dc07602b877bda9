/*
 * Creates the diagnostics controls on the main window and runs the one-time snapshot of the
 * stocks. Commands that belong elsewhere leave as signals, while the snapshot is handled here:
 * StartSnapshot starts a worker, SnapshotEnd carries its result to the GUI thread, and
 * SnapshotDone reports it. The snapshot button is disabled for that time, which keeps a second
 * worker from being started over a running one.
 */
#include "watchlist_window/diagnostics_panel.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <initializer_list>

#include "base/china_time.h"
#include "quotes/quote_manager.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "ui_common/post_to_gui.h"

// Hands the end of a snapshot to the GUI thread.
class DiagnosticsPanel::SnapshotEnd : public SnapshotListener {
public:
    explicit SnapshotEnd(DiagnosticsPanel* panel) : panel_(panel) {}
    // Captures the result by value, since the posted call runs after this one may have returned;
    // the widgets are touched in SnapshotDone, not here.
    void SnapshotEnded(const SnapshotResult& result) override {
        PostToGui(panel_, [panel = panel_, result] { panel->SnapshotDone(result); });
    }

private:
    DiagnosticsPanel* panel_;
};

DiagnosticsPanel::DiagnosticsPanel(const StockDirectory& directory, QuoteManager& quotes,
                                   QWidget* window, QuoteSourceChooser* sources)
    : QObject(window),
      directory_(directory),
      quotes_(quotes),
      window_(window),
      sources_(sources),
      pollList_(new QListWidget(window)),
      status_(new QLineEdit(window)),
      log_(new QListWidget(window)),
      logDetail_(new QLineEdit(window)),
      dateField_(new QLineEdit(window)),
      reload_(new QPushButton(QStringLiteral("加载自选股票"), window)),
      saveData_(new QPushButton(QStringLiteral("保存数据"), window)),
      snapshot_(new QPushButton(QStringLiteral("股票数据获取(一次)"), window)),
      analysis_(new QPushButton(QStringLiteral("股价分析"), window)),
      loadToday_(new QPushButton(QStringLiteral("加载所有股票数据->today"), window)),
      loadYesterday_(new QPushButton(QStringLiteral("加载所有股票数据->yestoday"), window)),
      snapshotEnd_(std::make_unique<SnapshotEnd>(this)) {
    pollList_->setObjectName(QStringLiteral("pollList"));
    status_->setObjectName(QStringLiteral("pollStatus"));
    status_->setReadOnly(true);
    log_->setObjectName(QStringLiteral("logList"));
    logDetail_->setObjectName(QStringLiteral("logDetail"));
    // The detail field follows the current log line, which AppendLog moves to the newest entry.
    connect(log_, &QListWidget::currentTextChanged, logDetail_, &QLineEdit::setText);
    dateField_->setObjectName(QStringLiteral("dateField"));
    // Starts with today's date in China; the load commands send whatever text the field holds when
    // clicked.
    dateField_->setText(QString::fromStdString(ChinaDateToday()));
    reload_->setObjectName(QStringLiteral("reloadButton"));
    connect(reload_, &QPushButton::clicked, this, &DiagnosticsPanel::ReloadRequested);
    // "保存数据" has its place among the diagnostics and no command.
    saveData_->setObjectName(QStringLiteral("saveDataButton"));
    snapshot_->setObjectName(QStringLiteral("snapshotButton"));
    connect(snapshot_, &QPushButton::clicked, this, &DiagnosticsPanel::StartSnapshot);
    analysis_->setObjectName(QStringLiteral("analysisButton"));
    connect(analysis_, &QPushButton::clicked, this, &DiagnosticsPanel::AnalysisRequested);
    loadToday_->setObjectName(QStringLiteral("loadTodayButton"));
    connect(loadToday_, &QPushButton::clicked, this, [this] {
        // Today's library is loaded once a run.
        loadToday_->setEnabled(false);
        Q_EMIT MonitoringLoadRequested(true, dateField_->text());
    });
    loadYesterday_->setObjectName(QStringLiteral("loadYesterdayButton"));
    // Unlike the button for today, this one stays enabled, so the load can be requested
    // repeatedly.
    connect(loadYesterday_, &QPushButton::clicked, this,
            [this] { Q_EMIT MonitoringLoadRequested(false, dateField_->text()); });
}

// Defined here because unique_ptr needs the complete SnapshotEnd to delete it. Members go in
// reverse order of declaration, so the worker is destroyed before the listener it reports to.
DiagnosticsPanel::~DiagnosticsPanel() = default;

void DiagnosticsPanel::LayOut(int x, int y, bool pollListShown) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             pollList_, status_, log_, logDetail_, dateField_, reload_, saveData_, snapshot_,
             analysis_, loadToday_, loadYesterday_}) {
        // Zero width keeps the controls out of sight without hiding them; a hidden widget could
        // not take the keyboard focus.
        control->setGeometry(x, y, 0, 22);
    }
    pollList_->setVisible(pollListShown);
}

void DiagnosticsPanel::ShowPollStatus(const QString& text) {
    status_->setText(text);
    RefreshPollList();
}

void DiagnosticsPanel::RefreshPollList() {
    pollList_->clear();
    for (const std::string& code : quotes_.PollList()) pollList_->addItem(FromGbk(code));
}

void DiagnosticsPanel::AppendLog(const QString& line) {
    log_->addItem(line);
    // Rows count from 0, so after the third line the current row is 2; making it current also
    // fills the detail field.
    log_->setCurrentRow(log_->count() - 1);
}

void DiagnosticsPanel::StartSnapshot() {
    // A hundred requests one after the other: the window keeps answering
    // meanwhile, and the button waits for the end.
    snapshot_->setEnabled(false);
    // Assigning destroys the worker of the previous snapshot, which has already reported its end.
    // The settings are built anew at each click, so they are taken from sources_ at that moment.
    snapshotWorker_ = std::make_unique<SnapshotWorker>(
        directory_, DefaultSnapshotSettings(sources_), snapshotEnd_.get());
    snapshotWorker_->Start();
}

void DiagnosticsPanel::SnapshotDone(const SnapshotResult& result) {
    // Done for success and failure alike, so that a failed snapshot can be tried again.
    snapshot_->setEnabled(true);
    const QString message = QString::fromStdString(result.Message());
    if (result.status == SnapshotResult::kDone)
        AppendLog(message);
    else
        ShowMessage(window_, QStringLiteral("Quovix"), message);
}
