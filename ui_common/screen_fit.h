#pragma once
// Keeps a top-level window, its frame included, inside the available area of
// its screen (FitIntoArea): at once, and again whenever its frame changes. A
// compositor frames a window as it is shown (Wayland), a window manager some
// time later (X11), which the window sees as a move or as its activation; a
// title bar added then would otherwise push the window's bottom off the
// screen. A maximised or full-screen window is left to the desktop.
#include <QMargins>
#include <QObject>

class QWidget;

class ScreenFit : public QObject {
    Q_OBJECT
public:
    // Watches window, which owns this object.
    explicit ScreenFit(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitWhenTheFrameChanged();
    void Fit();

    QWidget* window_;
    QMargins fittedFrame_;  // the frame of the last fit
};
