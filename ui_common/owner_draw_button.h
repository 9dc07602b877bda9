#pragma once
// The push button of qvmain's own windows: drawn from a skin with its caption
// centred, lit while the pointer is over it, or drawn as an index ticker when
// its tag is "股票指数". Clicks arrive as those of any QPushButton.
#include <QPushButton>
#include <QTimer>

class OwnerDrawButton : public QPushButton {
    Q_OBJECT
public:
    enum class State { kNormal, kLit };

    explicit OwnerDrawButton(const QString& caption = {}, QWidget* parent = nullptr);

    void SetTag(const QString& tag) {
        tag_ = tag;
        update();
    }
    const QString& Tag() const { return tag_; }
    void SetTooltip(const QString& text) { setToolTip(text); }
    State CurrentState() const { return state_; }
    bool IsIndexTicker() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void SetState(State state);
    void TrackPointer(QPoint pointer);
    void CheckPointerLeft();
    void PaintSkinned(QPainter& painter);
    void PaintIndexTicker(QPainter& painter);

    QString tag_;
    State state_ = State::kNormal;
    // Runs from the first change of state until the pointer is seen outside,
    // so the button goes dark even when leaving it sent no mouse message.
    QTimer hoverTimer_;
};
