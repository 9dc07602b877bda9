#pragma once
// The notification-area icon and its menu. Where the desktop has no tray the
// main window does without it (see Available).
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

class TrayIcon : public QObject {
    Q_OBJECT
public:
    static bool Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

    explicit TrayIcon(QObject* parent = nullptr);
    void Remove() { icon_.hide(); }
    // The tooltip: the program's name followed by mark.
    void ShowMark(const QString& mark) { icon_.setToolTip(QStringLiteral("Quovix") + mark); }
    // The check of "暂停提醒".
    void ShowPaused(bool paused) { pause_->setChecked(paused); }

Q_SIGNALS:
    void OpenRequested();
    // The right button went down: the main window comes to the front before
    // the menu opens.
    void FrontRequested();
    void AboutRequested();
    void AlertLogRequested();
    // "暂停提醒" was checked or unchecked.
    void PauseToggled(bool paused);
    void ExitRequested();

private:
    QMenu menu_;
    QAction* pause_;
    QSystemTrayIcon icon_{this};
};
