#pragma once
// Every message box of qvmain goes through ShowMessage, so a test can take the
// text instead of a modal box that would wait for a click.
#include <QString>
#include <functional>

class QWidget;

using MessageSink = std::function<void(const QString& text)>;

// Shows text in a modal box with the button "确定", or hands it to the sink.
void ShowMessage(const QString& text, QWidget* parent = nullptr);

// Redirects every later message to sink; an empty sink restores the boxes.
void SetMessageSink(MessageSink sink);
