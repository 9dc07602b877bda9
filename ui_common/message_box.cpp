#include "ui_common/message_box.h"

#include <QMessageBox>
#include <utility>

namespace {

MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

bool& NextAnswer() {
    static bool yes = false;
    return yes;
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& caption, const QString& text) {
    if (Hook()) {
        Hook()(caption, text);
        return;
    }
    QMessageBox::information(parent, caption, text);
}

bool AskQuestion(QWidget* parent, const QString& caption, const QString& text) {
    if (Hook()) {
        Hook()(caption, text);
        return std::exchange(NextAnswer(), false);
    }
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void SetMessageHook(MessageHook hook) {
    Hook() = std::move(hook);
}

void SetNextAnswer(bool yes) {
    NextAnswer() = yes;
}
