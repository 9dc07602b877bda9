/*
 * Builds the button row and returns its layout without a parent, for the caller to add to the
 * dialog's own layout; the dialog owns the buttons.
 */
#include "ui_common/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* ConfirmButtons(QDialog* dialog, std::function<void()> confirm) {
    auto* ok = new QPushButton(QStringLiteral("确定"), dialog);
    auto* cancel = new QPushButton(QStringLiteral("取消"), dialog);
    ok->setDefault(true);
    // Nothing here closes the dialog on 确定, so confirm has to accept it itself.
    QObject::connect(ok, &QPushButton::clicked, dialog, std::move(confirm));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}
