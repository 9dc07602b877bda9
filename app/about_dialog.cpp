/*
 * Builds the about box once, in the constructor: icon, version, maker, site address and a default
 * button that closes it. The widgets are children of the dialog, which deletes them.
 */
#include "app/about_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "base/service_settings.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/program_icon.h"
#include "ui_common/shared_resources.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("关于 Quovix"));
    UseDialogBackground(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    const std::string site = ServiceSetting(kProductSiteKey);
    auto* version = new QLabel(QStringLiteral("Quovix v1.00版"), this);
    auto* maker = new QLabel(QStringLiteral("Quovix 开发组"), this);
    // The setting is read as GBK and converted for display; an empty one shows the "not set" text.
    auto* address = new QLabel(
        QStringLiteral("网址: ") + (site.empty() ? QStringLiteral("未设置") : FromGbk(site)), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(version, 0, 1);
    layout->addWidget(maker, 1, 1);
    layout->addWidget(address, 2, 1);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    layout->setHorizontalSpacing(16);
    // Comes last, since the size hint has to count every widget in the layout.
    setFixedSize(sizeHint());
}
