#include "ui_common/message_box.h"

#include <QMessageBox>

namespace {

MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& caption, const QString& text) {
    if (Hook()) {
        Hook()(caption, text);
        return;
    }
    QMessageBox::information(parent, caption, text);
}

void SetMessageHook(MessageHook hook) {
    Hook() = std::move(hook);
}
