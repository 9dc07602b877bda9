/*
 * Turns press, move and release events into a drag of the window, handing it to the window system
 * where that accepts and otherwise computing position or geometry from the values stored at the
 * press. Move acts only between a Press that set pressed_ and the Release or handover that clears
 * it.
 */
#include "detail_window/window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "detail_window/detail_layout.h"

void WindowDrag::Press(const QMouseEvent* event, Qt::Edges edges) {
    // Cleared first, so that another button, or a resize the window system takes over, leaves no
    // drag for Move to follow.
    pressed_ = false;
    if (event->button() != Qt::LeftButton) return;
    if (edges) {
        QWindow* handle = window_->windowHandle();
        if (handle != nullptr && handle->startSystemResize(edges)) return;
    }
    pressed_ = true;
    moving_ = false;
    edges_ = edges;
    pressAt_ = event->globalPosition().toPoint();
    startPosition_ = window_->pos();
    startGeometry_ = window_->geometry();
}

bool WindowDrag::Move(const QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return false;
    const QPoint travelled = event->globalPosition().toPoint() - pressAt_;
    if (edges_) {
        window_->setGeometry(Sized(travelled));
        return true;
    }
    if (!moving_) {
        // Still true below the threshold: the event belongs to a possible drag, though the window
        // stays put.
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

QRect WindowDrag::Sized(QPoint travelled) const {
    const QSize least = window_->minimumSize().expandedTo(QSize(1, 1));
    QRect rect = startGeometry_;
    if (edges_ & Qt::RightEdge)
        rect.setWidth(std::max(least.width(), rect.width() + travelled.x()));
    if (edges_ & Qt::BottomEdge)
        rect.setHeight(std::max(least.height(), rect.height() + travelled.y()));
    // QRect::right() is left + width - 1, hence the + 1: with left 100, width 300 and least width
    // 200, the left edge stops at 399 + 1 - 200 = 200.
    if (edges_ & Qt::LeftEdge)
        rect.setLeft(std::min(rect.right() + 1 - least.width(), rect.left() + travelled.x()));
    return rect;
}

Qt::Edges ToQtEdges(int resizeEdges) {
    Qt::Edges edges;
    if (resizeEdges & kLeftEdge) edges |= Qt::LeftEdge;
    if (resizeEdges & kRightEdge) edges |= Qt::RightEdge;
    if (resizeEdges & kBottomEdge) edges |= Qt::BottomEdge;
    return edges;
}
