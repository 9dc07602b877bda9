#pragma once
// The launcher's splash: the picture with the update's status text and
// progress bar over its bottom. The update runs on a worker from Start(); when
// it is done the window starts the main program and closes.
#include <QWidget>
#include <thread>

#include "common/progress_view.h"

class QLabel;
class QProgressBar;

class LauncherWindow : public QWidget, public ProgressView {
    Q_OBJECT

public:
    // mainProgram: the program started with "runmain" once the update is done.
    explicit LauncherWindow(QString mainProgram, QWidget* parent = nullptr);
    ~LauncherWindow() override;

    // Starts the update on its worker.
    void Start();

    // Called from the worker; handed over to the window's thread.
    void SetStatusText(const std::string& text) override;
    void SetRange(int total) override;
    void SetPosition(int position) override;

Q_SIGNALS:
    void Closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StartMainProgram();
    void ShowAbout();

    QString mainProgram_;
    QPixmap picture_;
    QLabel* status_;
    QProgressBar* progress_;
    bool closed_ = false;
    std::jthread worker_;  // last: stopped and joined before the rest goes
};
