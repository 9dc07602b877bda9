#pragma once
// The one way a value computed on a worker reaches the GUI thread: the
// callable is queued on the context object's thread and runs there. When the
// context is destroyed first, the call is dropped, so a result that arrives
// after its window closed never touches it.
#include <QMetaObject>
#include <QObject>
#include <utility>

template <typename Callable>
void PostToGui(QObject* context, Callable&& callable) {
    QMetaObject::invokeMethod(context, std::forward<Callable>(callable), Qt::QueuedConnection);
}
