/*
 * Shows a modal warning, or hands the text to a sink when one is set. The sink is looked up at
 * each message, so a change applies from the next one.
 */
#include "app/message_box.h"

#include <QMessageBox>

namespace {

MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}

}  // namespace

void ShowMessage(const QString& text, QWidget* parent) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quovix"), text, QMessageBox::NoButton,
                    parent);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

void SetMessageSink(MessageSink sink) {
    Sink() = std::move(sink);
}
