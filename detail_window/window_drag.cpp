#include "detail_window/window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

void WindowDrag::Press(const QMouseEvent* event, Qt::Edges edges) {
    pressed_ = false;
    if (event->button() != Qt::LeftButton) return;
    if (edges) {
        if (QWindow* handle = window_->windowHandle()) handle->startSystemResize(edges);
        return;
    }
    pressed_ = true;
    moving_ = false;
    pressAt_ = event->globalPosition().toPoint();
    startPosition_ = window_->pos();
}

bool WindowDrag::Move(const QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return false;
    const QPoint travelled = event->globalPosition().toPoint() - pressAt_;
    if (!moving_) {
        if (travelled.manhattanLength() < QApplication::startDragDistance()) return true;
        moving_ = true;
        QWindow* handle = window_->windowHandle();
        if (handle != nullptr && handle->startSystemMove()) {
            // The window system moves it from here; no release comes back.
            pressed_ = false;
            return true;
        }
    }
    window_->move(startPosition_ + travelled);
    return true;
}
