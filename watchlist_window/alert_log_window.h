#pragma once
// "提醒记录": the alerts of the day, newest last, from the day's alert log file.
// A small window of its own, reachable from the main window's tab strip and
// the tray menu; it reads the file again whenever it is shown or told.
#include <QWidget>
#include <string>

class QTreeWidget;

class AlertLogWindow : public QWidget {
    Q_OBJECT
public:
    // folder: the working folder, ending with "/".
    explicit AlertLogWindow(std::string folder, QWidget* parent = nullptr);

    // Shows today's records (China date).
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string folder_;
    QTreeWidget* records_;
};
