#pragma once
// How much of a window is plainly red or green, as an onlooker would see it.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <algorithm>

inline int ColouredPixels(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() - std::max(c.green(), c.blue()) > 40 ||
                c.green() - std::max(c.red(), c.blue()) > 40)
                ++coloured;
        }
    }
    return coloured;
}
