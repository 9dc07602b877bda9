#pragma once
// Alerts as desktop notifications, through the session's notification
// service (org.freedesktop.Notifications over D-Bus): the stock, its price and
// the limit reached, with an action that opens the stock's detail window, and
// the desktop's alert sound as the notification's sound hint. Without a
// notification service nothing happens: the alert popup alone tells the user.
#include <QObject>
#include <QString>
#include <map>
#include <string>

#include "quotes/alert_event.h"

class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject* parent = nullptr);

    // Sends the notification of event; sound asks for the alert sound.
    void Notify(const AlertEvent& event, bool sound);

Q_SIGNALS:
    // The notification's action was chosen: the stock's detail window.
    void OpenRequested(const std::string& code);

private Q_SLOTS:
    void ActionInvoked(uint id, const QString& action);

private:
    // The code of each notification sent, by the id the service gave it.
    std::map<uint, std::string> codes_;
};
