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

using QuestionHook = std::function<bool(const QString& caption, const QString& text)>;

// A modal box with the text and the buttons Yes and No (No the default); true
// for Yes. With a hook set, the hook answers instead and nothing is shown.
bool AskQuestion(QWidget* parent, const QString& caption, const QString& text);
void SetQuestionHook(QuestionHook hook);
