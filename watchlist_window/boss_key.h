#pragma once
// The boss key: one global shortcut (Ctrl+Alt+Z unless "参数设置" names
// another) and the tray's entry hide every window of the program, and show
// them again where they were. While hidden, alert popups are held back and
// notifications stay silent (see ProgramWindowsHidden).
#include <QObject>
#include <string>

class GlobalShortcut;

class BossKey : public QObject {
    Q_OBJECT
public:
    explicit BossKey(QObject* parent = nullptr);

    // The key of the user's options, registered anew.
    void Configure();
    // Hides every window, or shows them again.
    void Toggle();
    // The windows come back, when hidden (the program is asked to show itself).
    void Restore();

Q_SIGNALS:
    void HiddenChanged(bool hidden);

private:
    GlobalShortcut* shortcut_;
    std::string key_;  // as the options hold it
};
