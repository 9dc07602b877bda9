#pragma once
// The launcher's splash: the picture with the update's status text and
// progress bar over its bottom. The update runs on a worker from Start(); the
// window shows its latest progress on a short timer, and when the update is
// done it starts the main program and closes.
#include <QTimer>
#include <QWidget>

#include "launcher/latest_progress.h"
#include "launcher/updater.h"

class QLabel;
class QProgressBar;

class LauncherWindow : public QWidget {
    Q_OBJECT

public:
    // mainProgram: the program started with "runmain" once the update is done,
    // unless the working folder holds a qvmain of its own.
    explicit LauncherWindow(QString mainProgram, QWidget* parent = nullptr);
    ~LauncherWindow() override;

    // Starts the update on its worker.
    void Start();
    // Shows a state of the update; when it is finished, starts the main
    // program and closes.
    void ShowProgress(const LatestProgress::State& state);

Q_SIGNALS:
    void Closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void TakeProgress();
    void StartMainProgram();
    void ShowAbout();

    QString mainProgram_;
    QPixmap picture_;
    QLabel* status_;
    QProgressBar* progressBar_;
    bool closed_ = false;
    LatestProgress progress_;
    QTimer progressTimer_;
    UpdateWorker worker_{{}, progress_};  // last: stopped and joined before the rest goes
};
