/*
 * Builds the fonts and the brush as function-local statics, each made on the first call of its
 * accessor and returned by reference from then on.
 */
#include "ui_common/shared_resources.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

QFont CjkFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

void CreateSharedResources() {
    // The results are dropped: the calls only make the statics now.
    ListFont();
    ButtonFont();
    DialogBrush();
}

const QFont& ListFont() {
    static const QFont font = CjkFont(12);
    return font;
}

const QFont& ButtonFont() {
    static const QFont font = CjkFont(12);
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
    // Without this a child widget would not fill its background from the palette.
    widget->setAutoFillBackground(true);
}
