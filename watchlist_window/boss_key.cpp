/*
 * Binds the global shortcut named in the user's options and switches the program's windows between
 * hidden and shown. Configure runs at construction and after each save of the options; Toggle
 * serves the shortcut, and Restore goes through it as well, so both report by HiddenChanged.
 */
#include "watchlist_window/boss_key.h"

#include <QKeySequence>

#include "base/user_options.h"
#include "ui_common/global_shortcut.h"
#include "ui_common/options_signals.h"
#include "ui_common/window_hider.h"

BossKey::BossKey(QObject* parent) : QObject(parent), shortcut_(new GlobalShortcut(this)) {
    connect(shortcut_, &GlobalShortcut::Activated, this, &BossKey::Toggle);
    connect(&OptionsSignals::Instance(), &OptionsSignals::Saved, this, &BossKey::Configure);
    Configure();
}

void BossKey::Configure() {
    const std::string key = ReadUserOptions().bossKey;
    // A portal may ask the user at every binding: only a new key is bound.
    if (key == key_) return;
    key_ = key;
    // An empty sequence stands for having no boss key.
    shortcut_->SetKey(key == UserOptions::kNoBossKey
                          ? QKeySequence()
                          : QKeySequence(QString::fromStdString(key), QKeySequence::PortableText),
                      QStringLiteral("隐藏/显示 Quovix 的全部窗口"));
}

void BossKey::Toggle() {
    if (ProgramWindowsHidden())
        RestoreProgramWindows();
    else
        HideProgramWindows();
    // Asks for the state again, so listeners hear what actually holds after the call.
    Q_EMIT HiddenChanged(ProgramWindowsHidden());
}

void BossKey::Restore() {
    if (ProgramWindowsHidden()) Toggle();
}
