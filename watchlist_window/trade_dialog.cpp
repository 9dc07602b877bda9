/*
 * Lets the user fill in one trade and hands it to the caller's commit_ once it reads correctly. A
 * change of side, price or quantity runs through FiguresEdited to ComputeFee, unless feeTyped_
 * says that the fee is the user's own. Confirm passes the texts to ReadTradeForm and the resulting
 * trade to commit_; a fault or a refusal is shown and leaves the dialog open with its entries, and
 * only a recorded trade closes it as accepted.
 */
#include "watchlist_window/trade_dialog.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <ctime>

#include "base/china_time.h"
#include "base/number_format.h"
#include "base/user_options.h"
#include "portfolio/trade_fee.h"
#include "ui_common/dialog_buttons.h"
#include "ui_common/message_box.h"
#include "ui_common/shared_resources.h"
#include "watchlist_window/trade_form.h"

namespace {

QString Text(const std::string& ascii) {
    return QString::fromStdString(ascii);
}

QLineEdit* Field(const char* name, const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

// A figure as the field shows it: as few digits as it needs, up to three.
QString Figure(double value) {
    // "12.500" becomes "12.5", and "12.000" becomes "12." and then "12". The point stops the
    // stripping, so the zeros of "100.000" before it survive.
    std::string text = FormatFixed(value, 3);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return Text(text);
}

QString FaultText(TradeFormFault fault) {
    // Without a default label, a compiler that warns about unhandled enum values can point out a
    // fault added later.
    switch (fault) {
        case TradeFormFault::BadDate:
            return QStringLiteral("日期应为YYYY-MM-DD,例如2024-03-15");
        case TradeFormFault::BadTime:
            return QStringLiteral("时间应为HH:MM:SS,例如09:35:00");
        case TradeFormFault::Future:
            return QStringLiteral("交易时间不能晚于现在");
        case TradeFormFault::BadPrice:
            return QStringLiteral("请输入大于0的成交价格");
        case TradeFormFault::BadQuantity:
            return QStringLiteral("数量应为正整数(股)");
        case TradeFormFault::BadFee:
            return QStringLiteral("费用应为0或正数");
        case TradeFormFault::None:
            break;
    }
    return {};
}

}  // namespace

TradeDialog::TradeDialog(const std::string& code, const QString& name, std::int64_t held,
                         const std::optional<Trade>& edited, Commit commit, QWidget* parent)
    : QDialog(parent), code_(code), commit_(std::move(commit)) {
    setWindowTitle(edited ? QStringLiteral("修改交易") : QStringLiteral("记一笔交易"));
    UseDialogBackground(this);
    // Read once, so that day and clock belong to the same moment even around midnight.
    const std::time_t now = std::time(nullptr);
    // The zeros of a new trade are never seen: the price, quantity and fee fields stay empty
    // unless a trade is edited.
    const Trade shown = edited.value_or(
        Trade{code, ChinaDayText(now), ChinaClockText(now), TradeSide::Buy, 0, 0, 0});

    buy_ = new QRadioButton(QStringLiteral("买入"), this);
    buy_->setObjectName(QStringLiteral("buy"));
    sell_ = new QRadioButton(QStringLiteral("卖出"), this);
    sell_->setObjectName(QStringLiteral("sell"));
    auto* sides = new QButtonGroup(this);
    sides->addButton(buy_);
    sides->addButton(sell_);
    (shown.side == TradeSide::Buy ? buy_ : sell_)->setChecked(true);
    date_ = Field("date", Text(shown.date), this);
    time_ = Field("time", Text(shown.time), this);
    price_ = Field("price", edited ? Figure(shown.price) : QString(), this);
    quantity_ = Field("quantity", edited ? QString::number(shown.quantity) : QString(), this);
    fee_ = Field("fee", edited ? Text(FormatFixed(shown.fee, 2)) : QString(), this);
    // The fee of an edited trade counts as typed, so correcting its price or quantity does not
    // overwrite what was recorded.
    feeTyped_ = edited.has_value();
    auto* computeFee = new QPushButton(QStringLiteral("按费率计算"), this);
    computeFee->setObjectName(QStringLiteral("computeFee"));
    // Otherwise Enter in a field could press this button instead of confirming.
    computeFee->setAutoDefault(false);

    // Connected after the first values are set, so filling the form computes nothing. Either
    // choice of side toggles buy_, so sell_ needs no connection.
    connect(buy_, &QRadioButton::toggled, this, &TradeDialog::FiguresEdited);
    connect(price_, &QLineEdit::textEdited, this, &TradeDialog::FiguresEdited);
    connect(quantity_, &QLineEdit::textEdited, this, &TradeDialog::FiguresEdited);
    // textEdited comes from the user's typing alone; the setText and clear calls in ComputeFee do
    // not raise the flag.
    connect(fee_, &QLineEdit::textEdited, this, [this] { feeTyped_ = true; });
    connect(computeFee, &QPushButton::clicked, this, &TradeDialog::ComputeFee);

    auto* sideRow = new QHBoxLayout;
    sideRow->addWidget(buy_);
    sideRow->addWidget(sell_);
    sideRow->addStretch();
    auto* feeRow = new QHBoxLayout;
    feeRow->addWidget(fee_);
    feeRow->addWidget(computeFee);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("股票:"),
                 new QLabel(name + QStringLiteral(" ") + Text(code), this));
    form->addRow(QStringLiteral("当前持有:"), new QLabel(QStringLiteral("%1 股").arg(held), this));
    form->addRow(QStringLiteral("买卖:"), sideRow);
    form->addRow(QStringLiteral("日期:"), date_);
    form->addRow(QStringLiteral("时间:"), time_);
    form->addRow(QStringLiteral("成交价格(元):"), price_);
    form->addRow(QStringLiteral("成交数量(股):"), quantity_);
    form->addRow(QStringLiteral("费用(元):"), feeRow);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ConfirmButtons(this, [this] { Confirm(); }));
}

void TradeDialog::FiguresEdited() {
    if (!feeTyped_) ComputeFee();
}

void TradeDialog::ComputeFee() {
    // Pressing the button gives up a typed fee, and later changes of the figures work it out
    // again.
    feeTyped_ = false;
    const std::optional<double> price = ReadDecimal(price_->text().toStdString());
    const std::optional<std::int64_t> quantity = ReadWholeShares(quantity_->text().toStdString());
    // While a figure is missing or unreadable the field is emptied, so no fee of earlier figures
    // stays behind.
    if (!price || !quantity) {
        fee_->clear();
        return;
    }
    const TradeSide side = sell_->isChecked() ? TradeSide::Sell : TradeSide::Buy;
    // The fee settings are read each time, so a change made while the dialog is open counts from
    // the next computation.
    fee_->setText(Text(FormatFixed(TradeFee(ReadTradeFeeOptions(), side, *price, *quantity), 2)));
}

void TradeDialog::Confirm() {
    const TradeFormFields fields{sell_->isChecked() ? TradeSide::Sell : TradeSide::Buy,
                                 date_->text().toStdString(),
                                 time_->text().toStdString(),
                                 price_->text().toStdString(),
                                 quantity_->text().toStdString(),
                                 fee_->text().toStdString()};
    // Taken anew rather than from the opening: the dialog may have stood open for a while, and a
    // trade made since then is not in the future.
    const std::time_t now = std::time(nullptr);
    Trade trade;
    // trade is filled only when no fault comes back, so it may not be used before the check below.
    const TradeFormFault fault =
        ReadTradeForm(code_, fields, ChinaDayText(now), ChinaClockText(now), trade);
    if (fault != TradeFormFault::None) {
        ShowMessage(this, QStringLiteral("Quovix"), FaultText(fault));
        return;
    }
    // The caller records the trade before the dialog closes, so a refusal can still be corrected
    // here. commit_ must hold a function, as calling an empty one throws.
    const QString refusal = commit_(trade);
    if (!refusal.isEmpty()) {
        ShowMessage(this, QStringLiteral("Quovix"), refusal);
        return;
    }
    accept();
}
