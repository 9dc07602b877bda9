#include "ui_common/display_settings_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui_common/shared_resources.h"
#include "base/display_settings.h"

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

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &DisplaySettingsDialog::Save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(chartPicture_);
    layout->addWidget(onTop_);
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
    accept();
}
