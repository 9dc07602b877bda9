/*
 * Takes each alert firing through a row of gates. The popup comes first, for onsets and repeats
 * alike; the log line and then the notification or beep follow for onsets only. What the user
 * clicks in a popup or a notification is passed on as this object's own signals, so its owner
 * connects to one object.
 */
#include "watchlist_window/alert_announcer.h"

#include <QApplication>
#include <QWidget>
#include <ctime>

#include "base/user_options.h"
#include "quotes/alert_log.h"
#include "ui_common/window_hider.h"
#include "watchlist_window/alert_popups.h"
#include "watchlist_window/desktop_notifier.h"

AlertAnnouncer::AlertAnnouncer(std::string logFolder, QWidget* mainWindow)
    : QObject(mainWindow),
      logFolder_(std::move(logFolder)),
      popups_(new AlertPopups(mainWindow)),
      notifier_(new DesktopNotifier(this)) {
    connect(popups_, &AlertPopups::StopAlerts, this, &AlertAnnouncer::StopAlerts);
    connect(popups_, &AlertPopups::StopRule, this, &AlertAnnouncer::StopRule);
    connect(popups_, &AlertPopups::OpenChart, this, &AlertAnnouncer::OpenChart);
    connect(notifier_, &DesktopNotifier::OpenRequested, this, &AlertAnnouncer::OpenRequested);
}

void AlertAnnouncer::Fire(const AlertFiring& firing) {
    if (firing.event.rule != 0)
        popups_->RaiseRule(firing.event);
    else
        popups_->Raise(firing.event.entry);
    if (!firing.onset) return;
    // Logged before the boss key check, so an onset that stays silent still leaves its line.
    if (AppendAlert(logFolder_, firing.event, std::time(nullptr))) Q_EMIT Logged();
    // Hidden by the boss key: nothing may catch an onlooker's eye or ear.
    if (ProgramWindowsHidden()) return;
    // Read at each onset, so changed options count from the next alert.
    const UserOptions options = ReadUserOptions();
    if (options.notify)
        notifier_->Notify(firing.event, options.alertSound);
    else if (options.alertSound)
        QApplication::beep();
}
