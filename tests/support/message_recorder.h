#pragma once
// Takes the text of every message box and question while it lives, so no test
// faces a modal box; "caption|text" in captionedTexts. Questions are answered
// with answer.
#include <QStringList>

#include "ui_common/message_box.h"

class MessageRecorder {
public:
    MessageRecorder() {
        SetMessageHook([this](const QString& caption, const QString& text) {
            texts << text;
            captionedTexts << caption + QLatin1Char('|') + text;
        });
        SetQuestionHook([this](const QString& caption, const QString& text) {
            texts << text;
            captionedTexts << caption + QLatin1Char('|') + text;
            return answer;
        });
    }
    ~MessageRecorder() {
        SetMessageHook({});
        SetQuestionHook({});
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void Clear() {
        texts.clear();
        captionedTexts.clear();
    }

    QStringList texts;
    QStringList captionedTexts;
    bool answer = true;
};
