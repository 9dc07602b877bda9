#pragma once
// "提醒管理": every alert setting of every stock (or of one stock, when opened
// from the add/modify dialog) with its kind, threshold, window, switch and
// last firing; sortable by any column and filtered by kind; settings are
// added, changed (also by a double click), deleted and switched on and off
// here, and the global pause is at hand.
#include <QDialog>
#include <string>

class AlertCenter;
class AlertRulesModel;
class QCheckBox;
class QComboBox;
class QSortFilterProxyModel;
class QTableView;

class AlertRulesWindow : public QDialog {
    Q_OBJECT
public:
    // code: only this stock's settings, new ones for it; "" for all.
    AlertRulesWindow(AlertCenter& center, std::string code, QWidget* parent = nullptr);

    QTableView* Table() const { return table_; }

private:
    void AddRule();
    void EditSelected();
    void DeleteSelected();
    // The id of the selected setting, or 0.
    int SelectedId() const;

    AlertCenter& center_;
    std::string code_;
    AlertRulesModel* model_;
    QSortFilterProxyModel* shown_;
    QTableView* table_;
    QComboBox* kinds_;
    QCheckBox* pause_;
};
