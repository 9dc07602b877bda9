#pragma once
// Takes the text of every message box while it lives, so no test faces a
// modal box; "caption|text" in captionedTexts.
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
    ~MessageRecorder() { SetMessageHook({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void Clear() {
        texts.clear();
        captionedTexts.clear();
    }

    QStringList texts;
    QStringList captionedTexts;
};
