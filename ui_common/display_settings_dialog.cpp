#include "ui_common/display_settings_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/display_settings.h"
#include "base/user_options.h"
#include "ui_common/dialog_buttons.h"
#include "ui_common/shared_resources.h"
#include "ui_common/trade_fee_box.h"

DisplaySettingsDialog::DisplaySettingsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("参数设置"));
    UseDialogBackground(this);
    auto* group = new QGroupBox(QStringLiteral("分时图显示模式"), this);
    auto* groupLayout = new QVBoxLayout(group);
    const QString captions[] = {QStringLiteral("最小模式"), QStringLiteral("紧凑模式"),
                                QStringLiteral("标准模式")};
    for (int i = 0; i < 3; ++i) {
        auto* mode = new QRadioButton(captions[i], group);
        mode->setAutoExclusive(false);
        connect(mode, &QRadioButton::clicked, this, [this, i] { ChooseMode(i); });
        groupLayout->addWidget(mode);
        modes_[static_cast<std::size_t>(i)] = mode;
    }
    chartPicture_ = new QCheckBox(QStringLiteral("打开分时图时同时显示K线图"), this);
    onTop_ = new QCheckBox(QStringLiteral("打开分时图时窗口置顶"), this);

    const std::string options = ReadShowOptions();
    QAbstractButton* controls[] = {modes_[0], modes_[1], modes_[2], chartPicture_, onTop_};
    for (std::size_t i = 0; i < kShowOptionWords.size(); ++i) {
        controls[i]->setChecked(HasShowOption(options, kShowOptionWords[i]));
    }

    const UserOptions userOptions = ReadUserOptions();
    auto* alerts = new QGroupBox(QStringLiteral("提醒与刷新"), this);
    auto* alertsLayout = new QVBoxLayout(alerts);
    notify_ = new QCheckBox(QStringLiteral("股价提醒时显示桌面通知"), alerts);
    notify_->setObjectName(QStringLiteral("notify"));
    notify_->setChecked(userOptions.notify);
    alertSound_ = new QCheckBox(QStringLiteral("股价提醒时播放提示音"), alerts);
    alertSound_->setObjectName(QStringLiteral("alertSound"));
    alertSound_->setChecked(userOptions.alertSound);
    pollSeconds_ = new QSpinBox(alerts);
    pollSeconds_->setObjectName(QStringLiteral("pollSeconds"));
    pollSeconds_->setRange(UserOptions::kMinPollSeconds, UserOptions::kMaxPollSeconds);
    pollSeconds_->setSuffix(QStringLiteral(" 秒"));
    pollSeconds_->setValue(userOptions.pollSeconds);
    auto* interval = new QHBoxLayout;
    interval->addWidget(new QLabel(QStringLiteral("行情刷新间隔:"), alerts));
    interval->addWidget(pollSeconds_);
    interval->addStretch();
    alertsLayout->addWidget(notify_);
    alertsLayout->addWidget(alertSound_);
    alertsLayout->addLayout(interval);

    fees_ = new TradeFeeBox(this);
    takeOver_ = new QCheckBox(QStringLiteral("新浪行情中断时改用腾讯行情"), this);
    takeOver_->setObjectName(QStringLiteral("quoteTakeOver"));
    takeOver_->setChecked(ReadQuoteTakeOver());

    QHBoxLayout* buttons = ConfirmButtons(this, [this] { Save(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(chartPicture_);
    layout->addWidget(onTop_);
    layout->addWidget(alerts);
    layout->addWidget(takeOver_);
    layout->addWidget(fees_);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(280, 0)));
}

void DisplaySettingsDialog::ChooseMode(int index) {
    for (int i = 0; i < 3; ++i) modes_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

void DisplaySettingsDialog::Save() {
    WriteShowOptions(
        JoinShowOptions({modes_[0]->isChecked(), modes_[1]->isChecked(), modes_[2]->isChecked(),
                         chartPicture_->isChecked(), onTop_->isChecked()}));
    WriteUserOptions({notify_->isChecked(), alertSound_->isChecked(), pollSeconds_->value()});
    fees_->Save();
    WriteQuoteTakeOver(takeOver_->isChecked());
    accept();
}
