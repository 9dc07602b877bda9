#pragma once
// "参数设置" wrote the user's options: every window that follows one of them
// hears it, whichever window the dialog was opened from. LookChanged follows
// each application of the look (ApplyProgramLook).
#include <QObject>

class OptionsSignals : public QObject {
    Q_OBJECT
public:
    static OptionsSignals& Instance();

Q_SIGNALS:
    void Saved();
    void LookChanged();
};
