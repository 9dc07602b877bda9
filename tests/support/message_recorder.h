#pragma once
// Takes the text of every message box and question while it lives, so no
// test faces a modal box; "caption|text" in captionedTexts. A question is
// answered No unless SetNextAnswer(true) came before it.
#include <QStringList>

#include "ui_common/message_box.h"

class MessageRecorder {
public:
    MessageRecorder() {
        SetMessageHook([this](const QString& caption, const QString& text) {
            texts << text;
            captionedTexts << caption + "|" + text;
        });
    }
    ~MessageRecorder() {
        SetMessageHook({});
        SetNextAnswer(false);
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void Clear() {
        texts.clear();
        captionedTexts.clear();
    }

    QStringList texts;
    QStringList captionedTexts;
};
