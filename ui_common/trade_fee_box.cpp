/*
 * Builds four spin boxes filled from the stored fee options and writes their current values back
 * on Save. Edits stay in the widgets until then, and the fields are children of the box, which
 * deletes them.
 */
#include "ui_common/trade_fee_box.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLocale>
#include <cmath>

#include "base/user_options.h"

namespace {

QDoubleSpinBox* Field(const char* name, double maximum, int decimals, const QString& suffix,
                      double value, QWidget* parent) {
    auto* field = new QDoubleSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    // Figures are written with a point whatever the user's locale.
    field->setLocale(QLocale::c());
    // Range and decimals come before setValue, which clamps and rounds to them: at the default two
    // decimals a rate of 0.001 would become 0.00.
    field->setRange(0, maximum);
    field->setDecimals(decimals);
    // One step changes the last decimal but one: 0.0001 for five decimals, 0.1 for two.
    field->setSingleStep(std::pow(10.0, -decimals + 1));
    field->setSuffix(suffix);
    field->setValue(value);
    return field;
}

}  // namespace

TradeFeeBox::TradeFeeBox(QWidget* parent) : QGroupBox(QStringLiteral("交易费用"), parent) {
    const TradeFeeOptions fees = ReadTradeFeeOptions();
    const QString percent = QStringLiteral(" %");
    commission_ = Field("commissionPercent", 1, 5, percent, fees.commissionPercent, this);
    minimum_ =
        Field("commissionMinimum", 100, 2, QStringLiteral(" 元"), fees.commissionMinimum, this);
    stampDuty_ = Field("stampDutyPercent", 1, 5, percent, fees.stampDutyPercent, this);
    transfer_ = Field("transferPercent", 1, 5, percent, fees.transferPercent, this);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("佣金费率:"), commission_);
    layout->addRow(QStringLiteral("最低佣金:"), minimum_);
    layout->addRow(QStringLiteral("印花税(卖出):"), stampDuty_);
    layout->addRow(QStringLiteral("过户费:"), transfer_);
}

bool TradeFeeBox::Save() const {
    // The four values go by position and are all doubles, so a changed order would still compile.
    return WriteTradeFeeOptions(
        {commission_->value(), minimum_->value(), stampDuty_->value(), transfer_->value()});
}
