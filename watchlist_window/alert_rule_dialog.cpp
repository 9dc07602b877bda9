/*
 * Edits one alert setting and hands it back through Result. The constructor fills the controls
 * from the edited setting, or from a default one when there is none, and KindChosen then shows
 * just the rows the chosen kind uses. Confirm gathers the controls into plain fields and leaves
 * the judging to ReadAlertRuleForm. A fault is told in a message and the dialog stays open with
 * the input; a good reading is stored and closes it.
 */
#include "watchlist_window/alert_rule_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "quotes/alert_setting_text.h"
#include "ui_common/dialog_buttons.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "ui_common/shared_resources.h"
#include "watchlist_window/alert_rules_form.h"

namespace {

// The closing auction's end: a window ends there at the latest by default.
constexpr int kDefaultWindowFrom = 9 * 60 + 30;
// Both bounds count minutes from midnight: 9:30 is 570 and 15:00 is 900.
constexpr int kDefaultWindowTo = 15 * 60;

// 570 gives 9:30. The minute must lie in 0 to 1439; at 1440 the hour would be 24, which makes an
// invalid QTime.
QTime TimeOf(int minuteOfDay) {
    return QTime(minuteOfDay / 60, minuteOfDay % 60);
}

// The inverse of TimeOf, with seconds dropped: 11:30 gives 690.
int MinuteOf(const QTime& time) {
    return time.hour() * 60 + time.minute();
}

QTimeEdit* TimeBox(const char* name, int minuteOfDay, QWidget* parent) {
    auto* box = new QTimeEdit(TimeOf(minuteOfDay), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDisplayFormat(QStringLiteral("HH:mm"));
    return box;
}

// The kind must be one of the kind table, since its data is read without a null check; the kind
// box offers only those. For a threshold fault the kind's unit picks the wording, and a percentage
// taken over minutes is asked to be above 0 where the others may be 0.
QString FaultText(AlertRuleFault fault, AlertKind kind) {
    switch (fault) {
        case AlertRuleFault::BadThreshold:
            switch (KindInfo(kind)->unit) {
                case ThresholdUnit::kRatio:
                    return QStringLiteral("请输入大于0的量比");
                case ThresholdUnit::kAmount:
                    return QStringLiteral("请输入主力净额(万元)");
                default:
                    return KindInfo(kind)->takesMinutes ? QStringLiteral("请输入大于0的百分比")
                                                        : QStringLiteral("请输入0或正数的百分比");
            }
        case AlertRuleFault::BadMinutes:
            return QStringLiteral("分钟数须在1到30之间");
        case AlertRuleFault::BadWindow:
            return QStringLiteral("时段的开始不能晚于结束");
        case AlertRuleFault::None:
            break;
    }
    return {};
}

}  // namespace

AlertRuleDialog::AlertRuleDialog(const std::vector<Stock>& stocks,
                                 const std::optional<AlertSetting>& edited, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(edited ? QStringLiteral("修改提醒") : QStringLiteral("增加提醒"));
    UseDialogBackground(this);
    const AlertSetting shown = edited.value_or(AlertSetting{});

    stock_ = new QComboBox(this);
    stock_->setObjectName(QStringLiteral("stock"));
    for (const auto& [code, name] : stocks) {
        // The code is stored as the item's data, so Confirm gets it back without taking the label
        // apart.
        const QString ascii = QString::fromStdString(code);
        stock_->addItem(
            name.isEmpty() ? ascii : name + QStringLiteral("(") + ascii + QStringLiteral(")"),
            ascii);
    }
    // An edited setting keeps its stock. The box starts on its first item and nothing here selects
    // another, which is why the edited setting's own stock has to come first.
    stock_->setEnabled(!edited && stocks.size() > 1);

    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("kind"));
    for (const AlertKindInfo& info : AlertKindTable())
        kind_->addItem(QString::fromUtf8(info.caption), static_cast<int>(info.kind));
    kind_->setCurrentIndex(kind_->findData(static_cast<int>(shown.kind)));

    thresholdLabel_ = new QLabel(QStringLiteral("阈值:"), this);
    // A new rule starts with an empty box, not with the default setting's threshold, so the user
    // has to enter one.
    threshold_ = new QLineEdit(edited ? FromGbk(ThresholdInputText(*edited)) : QString(), this);
    threshold_->setObjectName(QStringLiteral("threshold"));
    unit_ = new QLabel(this);
    auto* thresholdRow = new QHBoxLayout;
    thresholdRow->addWidget(threshold_);
    thresholdRow->addWidget(unit_);

    minutesLabel_ = new QLabel(QStringLiteral("时长:"), this);
    minutes_ = new QSpinBox(this);
    minutes_->setObjectName(QStringLiteral("minutes"));
    // The range is set before the value, because a spin box clamps a value to the range it has at
    // that moment.
    minutes_->setRange(AlertSetting::kMinMinutes, AlertSetting::kMaxMinutes);
    minutes_->setSuffix(QStringLiteral(" 分钟"));
    minutes_->setValue(shown.minutes);

    windowOn_ = new QCheckBox(QStringLiteral("只在时段内提醒:"), this);
    windowOn_->setObjectName(QStringLiteral("windowOn"));
    windowOn_->setChecked(shown.window.has_value());
    from_ = TimeBox("from", shown.window ? shown.window->from : kDefaultWindowFrom, this);
    to_ = TimeBox("to", shown.window ? shown.window->to : kDefaultWindowTo, this);
    auto* windowRow = new QHBoxLayout;
    windowRow->addWidget(windowOn_);
    windowRow->addWidget(from_);
    windowRow->addWidget(new QLabel(QStringLiteral("至"), this));
    windowRow->addWidget(to_);
    connect(windowOn_, &QCheckBox::toggled, from_, &QWidget::setEnabled);
    connect(windowOn_, &QCheckBox::toggled, to_, &QWidget::setEnabled);
    // The box was ticked before toggled was connected, so the first state of the two time boxes is
    // set by hand.
    from_->setEnabled(windowOn_->isChecked());
    to_->setEnabled(windowOn_->isChecked());

    enabled_ = new QCheckBox(QStringLiteral("启用"), this);
    enabled_->setObjectName(QStringLiteral("enabled"));
    enabled_->setChecked(shown.enabled);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("股票:"), stock_);
    form->addRow(QStringLiteral("类型:"), kind_);
    // The row gets a label widget made here instead of a plain text, so that KindChosen can hide
    // the label along with its field.
    form->addRow(thresholdLabel_, thresholdRow);
    form->addRow(minutesLabel_, minutes_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(windowRow);
    layout->addWidget(enabled_);
    layout->addWidget(
        new QLabel(QStringLiteral("每次条件成立时提醒一次,条件解除后再次成立才会再提醒"), this));
    layout->addLayout(ConfirmButtons(this, [this] { Confirm(); }));
    connect(kind_, &QComboBox::currentIndexChanged, this, &AlertRuleDialog::KindChosen);
    // The connection above reports later changes only; this call fits the rows to the kind already
    // selected.
    KindChosen();
}

// Rows are hidden, not emptied: a threshold typed for one kind is still there after switching to
// another and back.
void AlertRuleDialog::KindChosen() {
    const auto kind = static_cast<AlertKind>(kind_->currentData().toInt());
    const AlertKindInfo* info = KindInfo(kind);
    const bool hasThreshold = info->unit != ThresholdUnit::kNone;
    thresholdLabel_->setVisible(hasThreshold);
    threshold_->setVisible(hasThreshold);
    unit_->setVisible(hasThreshold);
    unit_->setText(QString::fromUtf8(ThresholdInputUnit(kind)));
    minutesLabel_->setVisible(info->takesMinutes);
    minutes_->setVisible(info->takesMinutes);
}

// Hidden and disabled controls are read too. That does no harm, as ReadAlertRuleForm takes the
// minutes only for kinds that use them and the times only when the window is on. A window from
// 10:00 to 11:30 is passed as 600 and 690.
void AlertRuleDialog::Confirm() {
    AlertRuleFields fields;
    fields.code = stock_->currentData().toString().toStdString();
    fields.kind = static_cast<AlertKind>(kind_->currentData().toInt());
    fields.threshold = ToGbk(threshold_->text());
    fields.minutes = minutes_->value();
    fields.windowOn = windowOn_->isChecked();
    fields.windowFrom = MinuteOf(from_->time());
    fields.windowTo = MinuteOf(to_->time());
    fields.enabled = enabled_->isChecked();
    AlertSetting setting;
    const AlertRuleFault fault = ReadAlertRuleForm(fields, setting);
    if (fault != AlertRuleFault::None) {
        ShowMessage(this, QStringLiteral("Quovix"), FaultText(fault, fields.kind));
        return;
    }
    // Stored before accept(), so the result is there once the dialog has closed; after a cancel it
    // stays empty.
    result_ = setting;
    accept();
}
