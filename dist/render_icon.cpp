// Draws the program's SVG icon into the PNG sizes that icon themes ask for:
//   qv_render_icon SVG FOLDER SIZE...   writes FOLDER/SIZExSIZE/apps/quovix.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Exits with 2 for wrong usage and 1 for an unreadable drawing or a size that could not be
// written; the sizes finished before a failure stay on disk.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("usage: qv_render_icon SVG FOLDER SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    if (!drawing.isValid()) {
        std::fprintf(stderr, "qv_render_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // toInt gives 0 for text that is no number, which the check before saving turns into an
        // error.
        const int size = QByteArray(argv[i]).toInt();
        const QString folder =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and the drawing need not cover them all.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawing.render(&painter);
        // Ends the painting before the image is saved.
        painter.end();
        if (size <= 0 || !QDir().mkpath(folder) ||
            !image.save(folder + QStringLiteral("/quovix.png"))) {
            std::fprintf(stderr, "qv_render_icon: cannot write size %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
