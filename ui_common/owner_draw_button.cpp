/*
 * Paints a push button by hand, from a skin or as an index ticker, as its tag decides. The mouse
 * handlers set one shared state, and a change of it asks for a repaint. A pointer that enters or
 * moves inside lights the button and starts a timer, which polls the cursor and puts the light out
 * once the pointer is outside.
 */
#include "ui_common/owner_draw_button.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "quote_list/quote_colours.h"
#include "quotes/index_tickers.h"
#include "ui_common/button_skins.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/shared_resources.h"

namespace {

constexpr int kHoverIntervalMs = 100;
const QString kIndexTickerTag = QStringLiteral("股票指数");

}  // namespace

OwnerDrawButton::OwnerDrawButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    // Without tracking, Qt sends move events only while a mouse button is held, and the button
    // would stay dark after a click until the pointer came in anew.
    setMouseTracking(true);
    // Tab reaches the button, but a click does not take the focus from another widget.
    setFocusPolicy(Qt::TabFocus);
    hoverTimer_.setInterval(kHoverIntervalMs);
    connect(&hoverTimer_, &QTimer::timeout, this, &OwnerDrawButton::CheckPointerLeft);
}

bool OwnerDrawButton::IsIndexTicker() const {
    return tag_ == kIndexTickerTag;
}

void OwnerDrawButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (IsIndexTicker())
        PaintIndexTicker(painter);
    else
        PaintSkinned(painter);
}

void OwnerDrawButton::PaintSkinned(QPainter& painter) {
    const QRect r = rect();
    painter.fillRect(r, kDialogColour);
    ButtonSkin skin = state_ == State::kLit ? ButtonSkin::Lit : ButtonSkin::Normal;
    QColor caption = state_ == State::kLit ? QColor(51, 51, 51) : QColor(16, 16, 16);
    // Tested last, so that a disabled button looks disabled even if its state is still lit.
    if (!isEnabled()) {
        skin = ButtonSkin::Disabled;
        caption = QColor(165, 165, 165);
    }
    // Both curved ends of the skin, unscaled: its left part and its right end.
    const int top = (r.height() - kSkinHeight) / 2;
    // A width of 75 gives half 37 and rest 38: the left piece fills x 0 to 36, the right piece
    // starts at 37 and shows the last 38 columns of the skin. The odd pixel goes to the right.
    const int half = r.width() / 2;
    const QPixmap& pixmap = SkinPixmap(skin);
    painter.drawPixmap(QRect(0, top, half, kSkinHeight), pixmap, QRect(0, 0, half, kSkinHeight));
    const int rest = r.width() - half;
    painter.drawPixmap(QRect(half, top, rest, kSkinHeight), pixmap,
                       QRect(kSkinWidth - rest, 0, rest, kSkinHeight));
    painter.setFont(ListFont());
    painter.setPen(caption);
    painter.drawText(QRect(0, top, r.width(), kSkinHeight), Qt::AlignCenter | Qt::TextSingleLine,
                     text());
}

void OwnerDrawButton::PaintIndexTicker(QPainter& painter) {
    QRect r = rect();
    painter.fillRect(r, state_ == State::kLit ? QColor(208, 208, 208) : QColor(224, 224, 224));
    // The caption serves as the lookup's input, in GBK; the text drawn is the one the lookup
    // returns.
    const IndexTickerLook look = LookOfIndexTicker(ToGbk(text()));
    painter.setFont(ButtonFont());
    painter.setPen(QuoteColour(look.colour));
    r.setLeft(r.left() + 10);
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FromGbk(look.text));
}

void OwnerDrawButton::SetState(State state) {
    if (state == state_) return;
    state_ = state;
    update();
}

void OwnerDrawButton::TrackPointer(QPoint pointer) {
    const State state = rect().contains(pointer) ? State::kLit : State::kNormal;
    // Moves that change nothing must not restart the timer. A drag to the outside does start it,
    // and its next tick stops it again.
    if (state == state_) return;
    SetState(state);
    hoverTimer_.start();
}

void OwnerDrawButton::CheckPointerLeft() {
    if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
    hoverTimer_.stop();
    SetState(State::kNormal);
}

void OwnerDrawButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    TrackPointer(event->position().toPoint());
}

void OwnerDrawButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    TrackPointer(event->position().toPoint());
}

void OwnerDrawButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) SetState(State::kLit);
    QPushButton::mousePressEvent(event);
}

void OwnerDrawButton::mouseReleaseEvent(QMouseEvent* event) {
    // A button just clicked shows normal until the pointer moves again.
    if (event->button() == Qt::LeftButton) SetState(State::kNormal);
    // The base class may emit clicked here, so its slots find the state already reset.
    QPushButton::mouseReleaseEvent(event);
}
