#pragma once
// Moves or sizes a frameless top-level window by a press on its body: through
// the window system where it can (QWindow::startSystemMove and
// startSystemResize, which Wayland needs), else by moving or sizing the window
// itself. A move starts only once the pointer has travelled the drag
// distance, so clicks and double-clicks on the body still reach the window.
#include <QPoint>
#include <QRect>
#include <Qt>

class QMouseEvent;
class QWidget;

class WindowDrag {
public:
    explicit WindowDrag(QWidget* window) : window_(window) {}

    // A left press that may drag the window; with edges, one that sizes it
    // (at once).
    void Press(const QMouseEvent* event, Qt::Edges edges = {});
    // True when the move belonged to a drag.
    bool Move(const QMouseEvent* event);
    void Release() { pressed_ = false; }

private:
    // The window's rectangle with the pressed edges moved by travelled, no
    // smaller than its minimum size.
    QRect Sized(QPoint travelled) const;

    QWidget* window_;
    bool pressed_ = false;
    bool moving_ = false;
    Qt::Edges edges_;  // none: a move
    QPoint pressAt_;   // global
    QPoint startPosition_;
    QRect startGeometry_;
};

// The ResizeEdge bits of detail_layout.h as Qt's edges.
Qt::Edges ToQtEdges(int resizeEdges);
