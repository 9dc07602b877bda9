/*
 * Runs the splash from its first showing to the hand-over to the main program. Start sets off the
 * poll timer and the worker; each tick takes the changed state, if there is one, and ShowProgress
 * moves it into the label and the bar. A finished state starts the main program and closes the
 * window. The worker never touches a widget: LatestProgress alone carries values between the
 * threads. Closing goes through closeEvent, which joins the worker before Closed is emitted.
 */
#include "launcher/launcher_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/service_settings.h"
#include "launcher/splash_picture.h"
#include "launcher/updater.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "ui_common/program_icon.h"

namespace {

// Must equal the size in splash_picture.cpp, since the picture is drawn unscaled at the corner.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
// Often enough that a file's progress looks smooth.
constexpr int kProgressIntervalMs = 40;

}  // namespace

LauncherWindow::LauncherWindow(QString mainProgram, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      mainProgram_(std::move(mainProgram)),
      picture_(DrawSplashPicture()),
      status_(new QLabel(this)),
      progressBar_(new QProgressBar(this)) {
    setWindowTitle(QStringLiteral("Quovix v1.0"));
    setWindowIcon(ProgramIcon());
    setFixedSize(kWidth, kHeight);
    const QRect client = rect();
    // The label covers y 264 to 278 and the bar 283 to 295, both inside the picture's dark band,
    // which starts at 258.
    status_->setGeometry(5, client.height() - 36, client.width() - 10, 14);
    status_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font = status_->font();
    font.setPixelSize(12);
    status_->setFont(font);
    progressBar_->setGeometry(5, client.height() - 17, client.width() - 10, 12);
    progressBar_->setTextVisible(false);
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressTimer_.setInterval(kProgressIntervalMs);
    connect(&progressTimer_, &QTimer::timeout, this, &LauncherWindow::TakeProgress);
}

LauncherWindow::~LauncherWindow() = default;

void LauncherWindow::Start() {
    progressTimer_.start();
    worker_.Start();
}

void LauncherWindow::TakeProgress() {
    if (const std::optional<LatestProgress::State> state = progress_.TakeChanged())
        ShowProgress(*state);
}

void LauncherWindow::ShowProgress(const LatestProgress::State& state) {
    // A state that comes after closing is dropped; otherwise a finished one would start the main
    // program although the user had closed the splash.
    if (closed_) return;
    status_->setText(FromGbk(state.statusText));
    // A range of 0 to 0 would turn the bar into Qt's busy indicator, hence at least 1. Range and
    // position are written by separate calls, so a new range can meet an old position: 80 of 50 is
    // shown as 50, where setValue would ignore 80.
    progressBar_->setRange(0, std::max(state.range, 1));
    progressBar_->setValue(std::clamp(state.position, 0, progressBar_->maximum()));
    if (state.finished) {
        progressTimer_.stop();
        // Comes before close(), so that a failure message still has an open window as its parent.
        StartMainProgram();
        close();
    }
}

void LauncherWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void LauncherWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            event->accept();  // swallowed: Escape never closes the splash
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter during the update gives it up: closeEvent stops the worker and the main
            // program is not started.
            close();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void LauncherWindow::contextMenuEvent(QContextMenuEvent* event) {
    // A frameless window has no system menu; its About item lives here.
    QMenu menu(this);
    menu.addAction(QString::fromUtf8("关于 Quovix(&A)..."), this, &LauncherWindow::ShowAbout);
    menu.exec(event->globalPos());
}

void LauncherWindow::closeEvent(QCloseEvent* event) {
    closed_ = true;
    progressTimer_.stop();
    // Blocks the window's thread until the worker has ended. After a finished update the worker
    // has nothing left to do, so the wait is short.
    worker_.Stop();  // an update in progress ends; the main program is not started
    QWidget::closeEvent(event);
    Q_EMIT Closed();
}

void LauncherWindow::StartMainProgram() {
    // The update made the working folder current; a qvmain an update put
    // there is the one to start.
    const QString folder = QDir::currentPath();
    const QString program = QFileInfo(folder + QStringLiteral("/qvmain")).isFile()
                                ? folder + QStringLiteral("/qvmain")
                                : mainProgram_;
    // A missing file and a failed start both end in the message below. The program gets the
    // current folder as its working folder.
    if (QFileInfo(program).isFile() &&
        QProcess::startDetached(program, {QStringLiteral("runmain")}, folder))
        return;
    const QString site = FromGbk(ServiceSetting(kProductSiteKey));
    ShowMessage(this, windowTitle(),
                QString::fromUtf8("执行文件未找到,请从官网下载最新版本软件,谢谢 \n官网 ") + site);
}

void LauncherWindow::ShowAbout() {
    // open() returns at once, so the dialog has to outlive this method: it lives on the heap and
    // deletes itself when closed. Meanwhile the timer goes on showing progress.
    auto* about = new QDialog(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setObjectName("aboutBox");
    about->setWindowTitle(QString::fromUtf8("关于 Quovix"));
    auto* icon = new QLabel(about);
    icon->setPixmap(ProgramIcon().pixmap(48, 48));
    auto* lines = new QVBoxLayout;
    lines->addWidget(new QLabel(QString::fromUtf8("Quovix 2.0版"), about));
    lines->addWidget(new QLabel(QString::fromUtf8("Quovix 开发组出品"), about));
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(lines);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), about);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, about, &QDialog::accept);
    auto* layout = new QVBoxLayout(about);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignRight);
    about->open();
}
