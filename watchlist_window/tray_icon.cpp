/*
 * Builds the tray icon with its menu and turns the user's choices into signals, carrying out none
 * of them itself. The owner acts on a signal and reports the resulting state back through the Show
 * methods, which set texts and check marks without raising the signals again.
 */
#include "watchlist_window/tray_icon.h"

#include "ui_common/program_icon.h"

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {
    menu_.addAction(QStringLiteral("打开主窗口"), this, &TrayIcon::OpenRequested);
    menu_.addAction(QStringLiteral("关于软件"), this, &TrayIcon::AboutRequested);
    menu_.addAction(QStringLiteral("提醒记录"), this, &TrayIcon::AlertLogRequested);
    hideAll_ = menu_.addAction(QString(), this, &TrayIcon::HideAllRequested);
    // Gives the entry its text, so hideAll_ must be set before this.
    ShowWindowsHidden(false);
    ticker_ = menu_.addAction(QStringLiteral("小窗"), this, &TrayIcon::TickerRequested);
    // Qt flips the check before triggered is emitted, so the signal carries the state the user
    // asks for.
    ticker_->setCheckable(true);
    clickThrough_ = menu_.addAction(QStringLiteral("小窗点击穿透"), this,
                                    &TrayIcon::TickerClickThroughRequested);
    clickThrough_->setCheckable(true);
    discreet_ = menu_.addAction(QStringLiteral("低调显示"), this, &TrayIcon::DiscreetRequested);
    discreet_->setCheckable(true);
    pause_ = menu_.addAction(QStringLiteral("暂停提醒"));
    pause_->setCheckable(true);
    // triggered, unlike toggled, stays quiet on setChecked, so ShowPaused does not come back as a
    // request.
    connect(pause_, &QAction::triggered, this, &TrayIcon::PauseToggled);
    menu_.addSeparator();
    menu_.addAction(QStringLiteral("退出程序"), this, &TrayIcon::ExitRequested);
    icon_.setIcon(ProgramIcon());
    ShowMark({});
    icon_.setContextMenu(&menu_);
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // One double click may report both reasons, so OpenRequested can come twice.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    Q_EMIT OpenRequested();
                else if (reason == QSystemTrayIcon::Context)
                    Q_EMIT FrontRequested();
            });
    icon_.show();
}

void TrayIcon::ShowWindowsHidden(bool hidden) {
    hideAll_->setText(hidden ? QStringLiteral("显示全部窗口") : QStringLiteral("隐藏全部窗口"));
}

void TrayIcon::ShowTicker(bool open, bool clickThrough) {
    ticker_->setChecked(open);
    clickThrough_->setChecked(clickThrough);
}
