#pragma once
// The one owner of what an alert tells the user, whatever rule fired: the
// popup of the entry at every firing (the popups' own 100 ms delay and
// 500-slot table), and at an onset the line of the day's alert log, then the
// desktop notification with its sound, or the sound alone, as the user's
// options say.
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
    // A popup's "不再提醒该股票" and "打开分时图".
    void StopAlerts(const std::string& entry);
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
