#include "ui_common/program_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

const QIcon& ProgramIcon() {
    static const QIcon icon = [] {
        // The sizes windows, the tray and the about boxes ask for, drawn once.
        QSvgRenderer drawing(QStringLiteral(":/icons/quovix.svg"));
        QIcon made;
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            drawing.render(&painter);
            painter.end();
            made.addPixmap(pixmap);
        }
        return made;
    }();
    return icon;
}
