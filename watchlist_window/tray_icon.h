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
    // The boss key's entry says what it does next.
    void ShowWindowsHidden(bool hidden);
    // The ticker's entries show its state.
    void ShowTicker(bool open, bool clickThrough);
    void ShowDiscreet(bool on) { discreet_->setChecked(on); }
    // The check of "暂停提醒".
    void ShowPaused(bool paused) { pause_->setChecked(paused); }

Q_SIGNALS:
    void OpenRequested();
    // The right button went down: the main window comes to the front before
    // the menu opens.
    void FrontRequested();
    void AboutRequested();
    void AlertLogRequested();
    // The boss key's entry: hide every window, or show them again.
    void HideAllRequested();
    // The ticker "小窗": open or closed; clicks through it or not.
    void TickerRequested(bool open);
    void TickerClickThroughRequested(bool on);
    // "低调显示": the discreet look on or off.
    void DiscreetRequested(bool on);
    // "暂停提醒" was checked or unchecked.
    void PauseToggled(bool paused);
    void ExitRequested();

private:
    QMenu menu_;
    QAction* hideAll_;
    QAction* ticker_;
    QAction* clickThrough_;
    QAction* discreet_;
    QAction* pause_;
    QSystemTrayIcon icon_{this};
};
