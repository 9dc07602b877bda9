/*
 * Holds the fonts and the brush that windows share, each built on first use and kept until the
 * program exits. CreateSharedResources needs the QApplication to exist, as fonts do.
 */
#include "app/shared_resources.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace {

QFont MakeListFont() {
    // SimSun where it is installed, else a CJK font that Linux desktops have.
    QFont font;
    // Tried in this order; the style hint counts when none is found.
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace

void CreateSharedResources() {
    // Called only for their effect: each call builds its static object.
    ListFont();
    ButtonFont();
    DialogBrush();
}

const QFont& ListFont() {
    static const QFont font = MakeListFont();
    return font;
}

const QFont& ButtonFont() {
    static const QFont font = MakeListFont();
    return font;
}

const QBrush& DialogBrush() {
    static const QBrush brush{kDialogColour};
    return brush;
}

void UseDialogBackground(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, DialogBrush());
    widget->setPalette(palette);
    // Without this a child widget would not paint its Window brush.
    widget->setAutoFillBackground(true);
}
