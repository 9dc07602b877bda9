#pragma once
// Moves or sizes a frameless top-level window by a press on its body: through
// the window system where it can (QWindow::startSystemMove, which Wayland
// needs), else by moving the window itself. A move starts only once the
// pointer has travelled the drag distance, so clicks and double-clicks on the
// body still reach the window.
#include <QPoint>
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
    QWidget* window_;
    bool pressed_ = false;
    bool moving_ = false;
    QPoint pressAt_;  // global
    QPoint startPosition_;
};
