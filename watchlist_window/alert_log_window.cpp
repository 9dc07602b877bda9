/*
 * Lists the day's alert records in a tree used as a flat table. No records are kept between calls:
 * Refresh clears the list and reads the log again, and showEvent runs it before the window
 * appears, so a window reopened on a later China date lists that day's records.
 */
#include "watchlist_window/alert_log_window.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/china_time.h"
#include "quotes/alert_log.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/program_icon.h"
#include "ui_common/shared_resources.h"

AlertLogWindow::AlertLogWindow(std::string folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(std::move(folder)), records_(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("提醒记录"));
    setWindowIcon(ProgramIcon());
    UseDialogBackground(this);
    records_->setObjectName(QStringLiteral("records"));
    records_->setFont(ListFont());
    records_->setRootIsDecorated(false);
    records_->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("代码"),
                               QStringLiteral("名称"), QStringLiteral("价格"),
                               QStringLiteral("提醒")});
    records_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(records_);
    resize(460, 300);
}

void AlertLogWindow::Refresh() {
    records_->clear();
    // The cells must keep the order of the header labels set in the constructor, since they are
    // matched by position alone.
    for (const AlertRecord& record : ReadAlertLog(folder_, ChinaDateToday())) {
        records_->addTopLevelItem(
            new QTreeWidgetItem({FromGbk(record.time), FromGbk(record.code), FromGbk(record.name),
                                 FromGbk(record.price), FromGbk(record.limit)}));
    }
    // The newest record is at the bottom, so the list is scrolled to it.
    records_->scrollToBottom();
}

void AlertLogWindow::showEvent(QShowEvent* event) {
    Refresh();
    QWidget::showEvent(event);
}
