/*
 * Paints the button skins in code, each a rounded bar with a vertical gradient and a thin outline,
 * and keeps them for the rest of the run.
 */
#include "ui_common/button_skins.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

struct SkinColours {
    QColor top, bottom, outline;
};

QPixmap DrawSkin(const SkinColours& colours) {
    QPixmap pixmap(kSkinWidth, kSkinHeight);
    // The corners outside the curved ends show the dialog colour.
    pixmap.fill(QColor(240, 240, 240));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, kSkinHeight);
    fill.setColorAt(0, colours.top);
    fill.setColorAt(1, colours.bottom);
    painter.setBrush(fill);
    painter.setPen(QPen(colours.outline, 1));
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp and is
    // not cut off at the pixmap's edge.
    painter.drawRoundedRect(QRectF(0.5, 0.5, kSkinWidth - 1, kSkinHeight - 1), 9, 9);
    return pixmap;
}

}  // namespace

// The first call draws all three skins, whichever is asked for; later calls return references to
// the same pixmaps. QPixmap needs the GUI application object, so that call must come after its
// creation.
const QPixmap& SkinPixmap(ButtonSkin skin) {
    static const QPixmap normal =
        DrawSkin({QColor(252, 252, 252), QColor(208, 212, 218), QColor(138, 142, 150)});
    static const QPixmap lit =
        DrawSkin({QColor(255, 246, 214), QColor(246, 204, 120), QColor(196, 146, 60)});
    static const QPixmap disabled =
        DrawSkin({QColor(244, 244, 244), QColor(230, 230, 230), QColor(196, 196, 196)});
    switch (skin) {
        case ButtonSkin::Lit:
            return lit;
        case ButtonSkin::Disabled:
            return disabled;
        case ButtonSkin::Normal:
            break;
    }
    return normal;
}
