/*
 * Shows one alert in a window of its own, in one of two modes. ShowAlert keeps the entry alone;
 * ShowRuleAlert also keeps the event and its rule number. That state then decides the rest:
 * ShowTexts words the alert by whether an event is kept, and the check box picks its signal by
 * whether the rule is 0. Both calls fill in the texts first and then let Place centre and show the
 * window.
 */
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
#include "quotes/alert_setting.h"
#include "quotes/shown_names.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/options_signals.h"
#include "ui_common/program_icon.h"
#include "ui_common/shared_resources.h"
#include "ui_common/window_hider.h"

using namespace Qt::Literals::StringLiterals;

// The Qt parent is null, so hiding the main window does not hide the popup; mainWindow_ serves for
// placing only. No parent deletes the popup either: closing it does, or whoever holds it.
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
        if (rule_ != 0)
            Q_EMIT StopRule(rule_);
        else
            Q_EMIT StopAlerts(entry_);
        // Disabled after the first click, so the stop is sent once and the tick cannot be taken
        // back here.
        stop_->setEnabled(false);
    });
    connect(chart_, &QPushButton::clicked, this, [this] {
        // Gives up its place on top first, so that the chart can come in front of it.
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
    // The texts are rebuilt from the kept entry or event, as the name shown depends on the look.
    connect(&OptionsSignals::Instance(), &OptionsSignals::LookChanged, this,
            [this] { ShowTexts(); });
}

void AlertPopup::ShowAlert(const std::string& entry) {
    entry_ = entry;
    ShowTexts();
    Place();
}

void AlertPopup::ShowRuleAlert(const AlertEvent& event) {
    entry_ = event.entry;
    rule_ = event.rule;
    ruleEvent_ = event;
    stop_->setText(QStringLiteral("不再提醒此项"));
    ShowTexts();
    Place();
}

void AlertPopup::Place() {
    const QRect around = mainWindow_ != nullptr && mainWindow_->isVisible()
                             ? mainWindow_->frameGeometry()
                             : QGuiApplication::primaryScreen()->availableGeometry();
    // For example, a popup of 320 by 150 over a main window of 1000 by 800 at (100, 100) goes to
    // about (440, 425).
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(around.center());
    move(placed.topLeft());
    SetOnTop(true);
}

void AlertPopup::ShowTexts() {
    if (ruleEvent_) {
        const QString stock = FromGbk(ShownName(ruleEvent_->code, ruleEvent_->name)) + u'(' +
                              QString::fromStdString(ruleEvent_->code) + u')';
        // A kind without table data leaves its caption out of the title.
        const AlertKindInfo* info = KindInfo(ruleEvent_->kind);
        setWindowTitle(stock + u' ' +
                       (info != nullptr ? QString::fromUtf8(info->caption) : QString()) +
                       QStringLiteral("提醒"));
        text_->setPlainText(stock + QStringLiteral(" \n") + FromGbk(AlertDetailText(*ruleEvent_)) +
                            QStringLiteral("\n点击查看分时图了解详细信息"));
        return;
    }
    FieldList fields;
    // The entry is a '#'-separated text with the code first and the name second: "600001#ABC" is
    // titled with ABC(600001) if the look leaves the name as it is.
    fields.Split(entry_, '#');
    const QString code = FromGbk(fields[0]);
    const QString name = FromGbk(ShownName(fields[0], fields[1]));
    setWindowTitle(name + u'(' + code + QStringLiteral(") 股价提醒"));
    text_->setPlainText(
        name + u'(' + code +
        QStringLiteral(
            ") \n当前股价己小于设定的最小值或大于设定的最大值\n点击查看分时图了解详细信息"));
}

void AlertPopup::BringToFront() {
    SetOnTop(true);
}

void AlertPopup::SetOnTop(bool onTop) {
    // Changing the flag hides the window; show it again at once (later, while
    // the boss key keeps every window hidden).
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    ShowOrHoldBack(this);
    // Only a popup put on top takes the focus; one that steps back for the chart must not, and
    // neither may one held back by the boss key.
    if (onTop && !ProgramWindowsHidden()) {
        raise();
        activateWindow();
    }
}

void AlertPopup::closeEvent(QCloseEvent* event) {
    // Sent while the popup and its entry still exist; the deletion set by WA_DeleteOnClose comes
    // after this handler.
    Q_EMIT Closed(entry_);
    event->accept();
}
