#include "watchlist_window/alert_popup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "base/field_list.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/program_icon.h"
#include "ui_common/shared_resources.h"

AlertPopup::AlertPopup(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window), mainWindow_(mainWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ProgramIcon());
    UseDialogBackground(this);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("alertText"));
    text_->setReadOnly(true);
    stop_ = new QCheckBox(QStringLiteral("不再提醒该股票"), this);
    stop_->setObjectName(QStringLiteral("stopAlerts"));
    chart_ = new QPushButton(QStringLiteral("打开分时图"), this);
    chart_->setObjectName(QStringLiteral("openChart"));
    connect(stop_, &QCheckBox::clicked, this, [this] {
        Q_EMIT StopAlerts(entry_);
        stop_->setEnabled(false);
    });
    connect(chart_, &QPushButton::clicked, this, [this] {
        SetOnTop(false);
        Q_EMIT OpenChart(entry_);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(stop_);
    row->addStretch();
    row->addWidget(chart_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(row);
    resize(320, 150);
}

void AlertPopup::ShowAlert(const std::string& entry) {
    entry_ = entry;
    FieldList fields;
    fields.Split(entry, '#');
    const QString code = FromGbk(fields[0]);
    const QString name = FromGbk(fields[1]);
    setWindowTitle(name + u'(' + code + QStringLiteral(") 股价提醒"));
    text_->setPlainText(
        name + u'(' + code +
        QStringLiteral(
            ") \n当前股价己小于设定的最小值或大于设定的最大值\n点击查看分时图了解详细信息"));
    const QRect around = mainWindow_ != nullptr && mainWindow_->isVisible()
                             ? mainWindow_->frameGeometry()
                             : QGuiApplication::primaryScreen()->availableGeometry();
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(around.center());
    move(placed.topLeft());
    SetOnTop(true);
}

void AlertPopup::BringToFront() {
    SetOnTop(true);
}

void AlertPopup::SetOnTop(bool onTop) {
    // Changing the flag hides the window; show it again at once.
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    show();
    if (onTop) {
        raise();
        activateWindow();
    }
}

void AlertPopup::closeEvent(QCloseEvent* event) {
    Q_EMIT Closed(entry_);
    event->accept();
}
