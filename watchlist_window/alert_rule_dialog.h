#pragma once
// "增加提醒" / "修改提醒": one alert setting of a stock, its kind, threshold
// (with the speed's minutes), the time window of the trading day and its
// switch. The threshold's box and unit follow the kind chosen.
#include <QDialog>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quotes/alert_setting.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

class AlertRuleDialog : public QDialog {
    Q_OBJECT
public:
    // A stock to offer: its code and its name (UTF-8).
    using Stock = std::pair<std::string, QString>;

    // stocks: the stocks the rule may be for, the edited setting's own first;
    // edited: the setting to change, or none for a new one.
    AlertRuleDialog(const std::vector<Stock>& stocks, const std::optional<AlertSetting>& edited,
                    QWidget* parent = nullptr);

    // The setting made by "确定"; none until then.
    const std::optional<AlertSetting>& Result() const { return result_; }

private:
    void KindChosen();
    void Confirm();

    QComboBox* stock_;
    QComboBox* kind_;
    QLabel* thresholdLabel_;
    QLineEdit* threshold_;
    QLabel* unit_;
    QLabel* minutesLabel_;
    QSpinBox* minutes_;
    QCheckBox* windowOn_;
    QTimeEdit* from_;
    QTimeEdit* to_;
    QCheckBox* enabled_;
    std::optional<AlertSetting> result_;
};
