/*
 * Shows the stored options in a fixed-size dialog and writes them back only when 确定 runs Save; 取消
 * leaves the stored values as they were. The constructor builds and fills the controls, with
 * MakeAtWorkGroup adding the boss key and the discreet display. Save then reads the controls, so
 * each must exist before the dialog can be confirmed. Once everything is written it closes the
 * dialog, applies the program's look and emits the Saved signal.
 */
#include "ui_common/display_settings_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/display_settings.h"
#include "base/user_options.h"
#include "ui_common/dialog_buttons.h"
#include "ui_common/global_shortcut.h"
#include "ui_common/options_signals.h"
#include "ui_common/program_look.h"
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
        // With Qt's own exclusion off, the stored words show as they are, even if none or several
        // modes are set; ChooseMode leaves exactly one after a click.
        mode->setAutoExclusive(false);
        // clicked comes from a click and not from setChecked, so ChooseMode can set the buttons
        // without calling itself again.
        connect(mode, &QRadioButton::clicked, this, [this, i] { ChooseMode(i); });
        groupLayout->addWidget(mode);
        modes_[static_cast<std::size_t>(i)] = mode;
    }
    chartPicture_ = new QCheckBox(QStringLiteral("打开分时图时同时显示K线图"), this);
    onTop_ = new QCheckBox(QStringLiteral("打开分时图时窗口置顶"), this);

    const std::string options = ReadShowOptions();
    // The order has to match kShowOptionWords, and Save passes the same five states to
    // JoinShowOptions in the same order. A sixth word in that list would run past this array.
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
    alertsPaused_ = new QCheckBox(QStringLiteral("暂停所有提醒"), alerts);
    alertsPaused_->setObjectName(QStringLiteral("alertsPaused"));
    alertsPaused_->setChecked(ReadAlertsPaused());
    pollSeconds_ = new QSpinBox(alerts);
    pollSeconds_->setObjectName(QStringLiteral("pollSeconds"));
    // The range goes before the value, because a spin box clamps a value to the range it has at
    // that moment.
    pollSeconds_->setRange(UserOptions::kMinPollSeconds, UserOptions::kMaxPollSeconds);
    pollSeconds_->setSuffix(QStringLiteral(" 秒"));
    pollSeconds_->setValue(userOptions.pollSeconds);
    auto* interval = new QHBoxLayout;
    interval->addWidget(new QLabel(QStringLiteral("行情刷新间隔:"), alerts));
    interval->addWidget(pollSeconds_);
    interval->addStretch();
    alertsLayout->addWidget(notify_);
    alertsLayout->addWidget(alertSound_);
    alertsLayout->addWidget(alertsPaused_);
    alertsLayout->addLayout(interval);
    // While the exchanges trade, the whole market a minute into the day's
    // monitoring file, for the analysis commands and for a replay.
    recordMarket_ = new QCheckBox(QStringLiteral("录制全市场分钟数据"), alerts);
    recordMarket_->setObjectName(QStringLiteral("recordMarket"));
    recordMarket_->setChecked(userOptions.recordMarket);
    alertsLayout->addWidget(recordMarket_);

    fees_ = new TradeFeeBox(this);
    takeOver_ = new QCheckBox(QStringLiteral("新浪行情中断时改用腾讯行情"), this);
    takeOver_->setObjectName(QStringLiteral("quoteTakeOver"));
    takeOver_->setChecked(ReadQuoteTakeOver());

    // The row is made here but gets its place only at the end of the layout, below all groups.
    QHBoxLayout* buttons = ConfirmButtons(this, [this] { Save(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(chartPicture_);
    layout->addWidget(onTop_);
    layout->addWidget(alerts);
    layout->addWidget(takeOver_);
    layout->addWidget(fees_);
    layout->addWidget(MakeAtWorkGroup());
    layout->addLayout(buttons);
    // Needs the finished layout, as the size hint comes from it. The width is at least 280; the
    // height of 0 leaves the hint's height in force.
    setFixedSize(sizeHint().expandedTo(QSize(280, 0)));
}

QWidget* DisplaySettingsDialog::MakeAtWorkGroup() {
    const UserOptions options = ReadUserOptions();
    auto* group = new QGroupBox(QStringLiteral("上班模式"), this);
    bossKey_ = new QKeySequenceEdit(group);
    bossKey_->setObjectName(QStringLiteral("bossKey"));
    bossKey_->setClearButtonEnabled(true);
    // kNoBossKey stands for no shortcut and leaves the field empty; Save turns an empty field back
    // into it. Both directions use PortableText, so the stored text does not depend on the
    // platform or the language.
    if (options.bossKey != UserOptions::kNoBossKey)
        bossKey_->setKeySequence(
            QKeySequence(QString::fromStdString(options.bossKey), QKeySequence::PortableText));
    // One key, not a sequence of several.
    connect(bossKey_, &QKeySequenceEdit::editingFinished, this, [this] {
        // Typing Ctrl+Q and then Ctrl+W in one go leaves Ctrl+Q.
        const QKeySequence typed = bossKey_->keySequence();
        if (typed.count() > 1) bossKey_->setKeySequence(QKeySequence(typed[0]));
    });
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("老板键(隐藏/显示全部窗口):"), group));
    keyRow->addWidget(bossKey_);
    // Read once, when the dialog is built; the label does not follow a key typed afterwards.
    auto* state =
        new QLabel(QStringLiteral("当前方式: ") + GlobalShortcut::DescribeProgramShortcut(), group);
    state->setObjectName(QStringLiteral("bossKeyState"));
    discreet_ =
        new QCheckBox(QStringLiteral("低调显示(不用红绿色,名称显示为拼音首字母或别名)"), group);
    discreet_->setObjectName(QStringLiteral("discreet"));
    discreet_->setChecked(options.discreet);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(keyRow);
    layout->addWidget(state);
    layout->addWidget(discreet_);
    return group;
}

// Sets all three buttons, the clicked one included: without Qt's exclusion, a click on the chosen
// mode switches it off, and this switches it on again.
void DisplaySettingsDialog::ChooseMode(int index) {
    for (int i = 0; i < 3; ++i) modes_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

void DisplaySettingsDialog::Save() {
    WriteShowOptions(
        JoinShowOptions({modes_[0]->isChecked(), modes_[1]->isChecked(), modes_[2]->isChecked(),
                         chartPicture_->isChecked(), onTop_->isChecked()}));
    const QKeySequence bossKey = bossKey_->keySequence();
    // The values are matched by position. Several are plain booleans, so two swapped by mistake
    // would still compile and be stored under each other's option.
    WriteUserOptions({notify_->isChecked(), alertSound_->isChecked(), pollSeconds_->value(),
                      bossKey.isEmpty()
                          ? UserOptions::kNoBossKey
                          : bossKey.toString(QKeySequence::PortableText).toStdString(),
                      discreet_->isChecked(), recordMarket_->isChecked()});
    WriteAlertsPaused(alertsPaused_->isChecked());
    fees_->Save();
    WriteQuoteTakeOver(takeOver_->isChecked());
    accept();
    // The look and the signal come after all the writes, so whoever rereads the options in
    // response finds the new values.
    ApplyProgramLook();
    Q_EMIT OptionsSignals::Instance().Saved();
}
