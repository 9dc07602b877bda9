#pragma once
// The price alert: a small window that stays on top, also while the main
// window is hidden, one per watchlist entry; and the same for a firing of an
// alert setting, one per setting, which says what was reached and whose check
// box switches that setting off. It deletes itself when closed.
#include <QWidget>
#include <optional>
#include <string>

#include "quotes/alert_event.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class AlertPopup : public QWidget {
    Q_OBJECT
public:
    explicit AlertPopup(QWidget* mainWindow);

    // Fills the popup for entry, shows it centred on the main window (on the
    // screen while that is hidden) and on top.
    void ShowAlert(const std::string& entry);
    // The same for a setting's firing.
    void ShowRuleAlert(const AlertEvent& event);
    // A later alert of the same entry: on top and in front again.
    void BringToFront();

    const std::string& Entry() const { return entry_; }

Q_SIGNALS:
    void Closed(const std::string& entry);
    void StopAlerts(const std::string& entry);
    // The check box of a setting's popup: the setting is switched off.
    void StopRule(int rule);
    void OpenChart(const std::string& entry);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The caption and the text of the alert, its name as the look shows it.
    void ShowTexts();
    // Centred on the main window (on the screen while that is hidden), on top.
    void Place();
    void SetOnTop(bool onTop);

    QWidget* mainWindow_;
    std::string entry_;
    int rule_ = 0;  // the setting shown; 0: the entry's own limits
    std::optional<AlertEvent> ruleEvent_;
    QPlainTextEdit* text_;
    QCheckBox* stop_;
    QPushButton* chart_;
};
