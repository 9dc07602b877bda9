#pragma once
// The alert popups of the watchlist, slot by slot beside the alert table of
// PriceAlerts: an entry at a limit becomes the pending alert, and 100 ms later
// (the main window's timer 2) the pending entry gets a popup of its own, or
// its open popup comes to the front. A setting's firing comes once at its
// onset: its popup is shown at once, one per setting, so that no onset waits
// behind another.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <map>
#include <string>

#include "quotes/price_alert.h"

class AlertPopup;
class QWidget;

class AlertPopups : public QObject {
    Q_OBJECT
public:
    // Popups are placed around mainWindow, which is their parent object.
    explicit AlertPopups(QWidget* mainWindow);
    ~AlertPopups() override;

    // entry is at a limit: it shows after the delay, unless another comes
    // first.
    void Raise(const std::string& entry);
    // A setting fired: its popup shows what was reached.
    void RaiseRule(const AlertEvent& event);

Q_SIGNALS:
    // "不再提醒该股票" and "打开分时图" of a popup.
    void StopAlerts(const std::string& entry);
    void StopRule(int rule);
    void OpenChart(const std::string& entry);

private:
    void ShowPending();
    AlertPopup* NewPopup(const std::string& entry);
    AlertPopup* MakePopup();
    void PopupClosed(const std::string& entry);

    QWidget* mainWindow_;
    PriceAlerts alerts_;
    std::array<QPointer<AlertPopup>, PriceAlerts::kTableSize> popups_;
    std::map<int, QPointer<AlertPopup>> rulePopups_;  // by setting
    QTimer timer_;
};
