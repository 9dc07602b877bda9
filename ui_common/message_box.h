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

// A modal question with the buttons Yes and No (No the default); true for
// Yes. With a hook set, the hook gets caption and text as for a message, and
// the answer is the one set by SetNextAnswer, which then goes back to No.
bool AskQuestion(QWidget* parent, const QString& caption, const QString& text);

// Tests: every later message goes to hook; an empty hook brings the boxes back.
void SetMessageHook(MessageHook hook);
// Tests: the answer of the next question that goes to the hook.
void SetNextAnswer(bool yes);
