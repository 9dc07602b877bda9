/*
 * Shows messages and questions as modal boxes unless a hook is set, which then takes the texts
 * and, for a question, gives the answer. The two hooks are set independently of each other.
 */
#include "ui_common/message_box.h"

#include <QMessageBox>

namespace {

MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

QuestionHook& Question() {
    static QuestionHook hook;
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

bool AskQuestion(QWidget* parent, const QString& caption, const QString& text) {
    if (Question()) return Question()(caption, text);
    // Anything but Yes, closing the box included, gives false.
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void SetQuestionHook(QuestionHook hook) {
    Question() = std::move(hook);
}
