#pragma once
// The price alert: a small window that stays on top, also while the main
// window is hidden, one per watchlist entry. It deletes itself when closed.
#include <QWidget>
#include <string>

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
    // A later alert of the same entry: on top and in front again.
    void BringToFront();

    const std::string& Entry() const { return entry_; }

Q_SIGNALS:
    void Closed(const std::string& entry);
    void StopAlerts(const std::string& entry);
    void OpenChart(const std::string& entry);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The caption and the text of the entry, its name as the look shows it.
    void ShowTexts();
    void SetOnTop(bool onTop);

    QWidget* mainWindow_;
    std::string entry_;
    QPlainTextEdit* text_;
    QCheckBox* stop_;
    QPushButton* chart_;
};
