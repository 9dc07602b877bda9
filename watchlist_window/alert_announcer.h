#pragma once
// The one owner of what an alert tells the user, whatever rule fired: the
// popup of the entry at every firing (the popups' own 100 ms delay and
// 500-slot table; a setting's own popup), and at an onset the line of the day's alert log, then the
// desktop notification with its sound, or the sound alone, as the user's
// options say; neither while the boss key keeps the windows hidden.
#include <QObject>
#include <string>

#include "quotes/alert_engine.h"

class AlertPopups;
class DesktopNotifier;
class QWidget;

class AlertAnnouncer : public QObject, public AlertOutput {
    Q_OBJECT
public:
    // logFolder holds the alerts/ folder of the day's logs; popups are placed
    // around mainWindow, which is their parent object.
    AlertAnnouncer(std::string logFolder, QWidget* mainWindow);

    void Fire(const AlertFiring& firing) override;

Q_SIGNALS:
    // A popup's "不再提醒该股票" (a setting's "不再提醒此项") and "打开分时图".
    void StopAlerts(const std::string& entry);
    void StopRule(int rule);
    void OpenChart(const std::string& entry);
    // The notification's action: the stock's detail window.
    void OpenRequested(const std::string& code);
    // A line went into the day's alert log.
    void Logged();

private:
    std::string logFolder_;
    AlertPopups* popups_;
    DesktopNotifier* notifier_;
};
