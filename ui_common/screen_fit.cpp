/*
 * Refits a watched window through an event filter. The constructor fits once, then show, move and
 * activation events lead to a comparison of the frame margins with those of the last fit, and only
 * a difference moves the window again.
 */
#include "ui_common/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "base/display_settings.h"

namespace {

WindowRect ToWindowRect(const QRect& rect) {
    // QRect::right() is left + width - 1, so the outer edges are summed instead: left 0 and width
    // 100 give 100, not 99.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

ScreenFit::ScreenFit(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    Fit();
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            // The platform window is shown after this event.
            QTimer::singleShot(0, this, &ScreenFit::FitWhenTheFrameChanged);
            break;
        case QEvent::Move:
        case QEvent::ActivationChange:
            FitWhenTheFrameChanged();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void ScreenFit::FitWhenTheFrameChanged() {
    // Before the platform window exists there are no frame margins to read.
    if (!window_->isVisible() || window_->windowHandle() == nullptr) return;
    if (window_->isMaximized() || window_->isFullScreen() || window_->isMinimized()) return;
    const QMargins frame = window_->windowHandle()->frameMargins();
    // With an unchanged frame the window stays where the user drags it.
    if (frame == fittedFrame_) return;
    fittedFrame_ = frame;  // first: the fit's own move comes back here
    Fit();
}

void ScreenFit::Fit() {
    const QRect rect = window_->geometry();
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    // The centre may lie on no screen at all.
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QMargins frame =
        window_->windowHandle() != nullptr ? window_->windowHandle()->frameMargins() : QMargins();
    const WindowRect fitted =
        FitIntoArea(ToWindowRect(rect), {frame.left(), frame.top(), frame.right(), frame.bottom()},
                    ToWindowRect(screen->availableGeometry()));
    window_->setGeometry(fitted.left, fitted.top, fitted.Width(), fitted.Height());
}
