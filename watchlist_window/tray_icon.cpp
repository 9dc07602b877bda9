#include "watchlist_window/tray_icon.h"

#include "ui_common/program_icon.h"

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {
    menu_.addAction(QStringLiteral("打开主窗口"), this, &TrayIcon::OpenRequested);
    menu_.addAction(QStringLiteral("关于软件"), this, &TrayIcon::AboutRequested);
    menu_.addAction(QStringLiteral("提醒记录"), this, &TrayIcon::AlertLogRequested);
    pause_ = menu_.addAction(QStringLiteral("暂停提醒"));
    pause_->setCheckable(true);
    connect(pause_, &QAction::triggered, this, &TrayIcon::PauseToggled);
    menu_.addSeparator();
    menu_.addAction(QStringLiteral("退出程序"), this, &TrayIcon::ExitRequested);
    icon_.setIcon(ProgramIcon());
    ShowMark({});
    icon_.setContextMenu(&menu_);
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    Q_EMIT OpenRequested();
                else if (reason == QSystemTrayIcon::Context)
                    Q_EMIT FrontRequested();
            });
    icon_.show();
}
