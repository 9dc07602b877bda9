#include "ui_common/window_hider.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

struct HeldWindow {
    QPointer<QWidget> window;
    QRect geometry;
};

bool hidden = false;
std::vector<HeldWindow> held;
// The window in front when they were hidden: in front again afterwards.
QPointer<QWidget> active;

// How many windows stand above it: a window comes back after its parent.
int Depth(const QWidget* window) {
    int depth = 0;
    for (const QWidget* parent = window->parentWidget(); parent != nullptr;
         parent = parent->parentWidget())
        ++depth;
    return depth;
}

}  // namespace

bool ProgramWindowsHidden() {
    return hidden;
}

void HideProgramWindows() {
    if (hidden) return;
    hidden = true;
    active = QApplication::activeWindow();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible()) continue;
        if (window->windowType() == Qt::Popup) {
            window->close();
            continue;
        }
        // A hidden modal dialog would end its loop all the same, and could
        // only come back without it: it is cancelled.
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isModal()) {
            dialog->reject();
            continue;
        }
        held.push_back({window, window->geometry()});
    }
    for (const HeldWindow& window : held) window.window->hide();
}

void RestoreProgramWindows() {
    if (!hidden) return;
    hidden = false;
    std::vector<HeldWindow> windows;
    windows.swap(held);
    // Windows closed while hidden (a cancelled dialog) are gone.
    std::erase_if(windows, [](const HeldWindow& window) { return window.window == nullptr; });
    std::stable_sort(windows.begin(), windows.end(), [](const HeldWindow& a, const HeldWindow& b) {
        return Depth(a.window) < Depth(b.window);
    });
    for (const HeldWindow& window : windows) {
        window.window->setGeometry(window.geometry);
        window.window->show();
    }
    if (active != nullptr && active->isVisible()) {
        active->raise();
        active->activateWindow();
    }
}

void ShowOrHoldBack(QWidget* window) {
    if (!hidden) {
        window->show();
        return;
    }
    const auto known = std::find_if(held.begin(), held.end(),
                                    [window](const HeldWindow& w) { return w.window == window; });
    if (known == held.end()) held.push_back({window, window->geometry()});
}
