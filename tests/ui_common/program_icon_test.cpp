// The program's icon is drawn from the SVG built into the program.
#include "ui_common/program_icon.h"

#include <QImage>

#include "tests/support/widget_test_main.h"

class ProgramIconTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everySizeIsDrawn() {
        for (const int size : {16, 32, 48, 256}) {
            const QImage image = ProgramIcon().pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // Transparent corners around the drawing's blue ground.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            const QColor ground = image.pixelColor(size / 5, size * 35 / 100);
            QVERIFY2(ground.alpha() == 255 && ground.blue() > ground.red() + 60,
                     qPrintable(QString::number(size)));
        }
    }
};

QV_WIDGET_TEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
