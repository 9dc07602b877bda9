/*
 * Passes a path to a replaceable hook or, while none is set, to Qt's desktop service as a local
 * file URL.
 */
#include "analysis/desktop_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

DesktopOpenHook& Hook() {
    static DesktopOpenHook hook;
    return hook;
}

}  // namespace

void OpenWithDesktop(const QString& path) {
    if (Hook())
        Hook()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SetDesktopOpenHook(DesktopOpenHook hook) {
    Hook() = std::move(hook);
}
