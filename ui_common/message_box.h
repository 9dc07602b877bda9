#pragma once
// Every message box of the programs goes through here, so a test can take the
// texts instead of facing a modal box.
#include <QString>
#include <functional>

class QWidget;

using MessageHook = std::function<void(const QString& caption, const QString& text)>;

// A modal box with the text and an OK button; with a hook set, the hook gets
// caption and text instead and nothing is shown.
void ShowMessage(QWidget* parent, const QString& caption, const QString& text);

// Tests: every later message goes to hook; an empty hook brings the boxes back.
void SetMessageHook(MessageHook hook);
