#include "tests/integration/window_driver.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QWidget>

#include "tests/integration/driver_widgets.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Often enough to see a splash that is up for a fraction of a second.
constexpr int kTickMs = 20;
// Far beyond what any step needs; only a broken program waits this long.
constexpr qint64 kStepBoundMs = 90000;

}  // namespace

WindowDriver::WindowDriver(QString program)
    : program_(std::move(program)), scenario_(ScenarioOf(program_)) {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &WindowDriver::Tick);
    timer_.start();
}

void WindowDriver::Tick() {
    if (next_ >= scenario_.steps.size()) {
        timer_.stop();
        Report(u"done ok"_s);
        // exit, not quit: quit asks the windows to close, and the main window
        // only hides when asked.
        if (scenario_.quitAtEnd) QCoreApplication::exit(0);
        return;
    }
    DriverStep& step = scenario_.steps[next_];
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!started_) {
        started_ = true;
        stepStartMs_ = now;
        if (step.start) step.start();
        return;
    }
    if (!step.ready()) {
        if (now - stepStartMs_ > kStepBoundMs) Fail(step.name);
        return;
    }
    Report(step.name + u" ok "_s + step.finish());
    ++next_;
    started_ = false;
}

void WindowDriver::Report(const QString& line) {
    QFile report(QDir(DriverFolder()).filePath(u"report.txt"_s));
    if (report.open(QIODevice::Append | QIODevice::Text))
        report.write((program_ + u" "_s + line + u"\n"_s).toUtf8());
}

// Pictures of what was on screen, then the program ends with an error.
void WindowDriver::Fail(const QString& step) {
    timer_.stop();
    Report(step + u" failed; windows: "_s + VisibleWindows());
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) Grab(window, QStringLiteral("failed-%1").arg(++count));
    }
    QCoreApplication::exit(1);
}
