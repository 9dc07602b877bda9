#pragma once
// A plain white area that shows one picture, or nothing: the picture as large
// as the area allows without changing its proportions, centred, in greys in
// the discreet look. It takes no mouse events, so presses and moves reach the
// window behind it. The picture is also its property "picture", for tools
// that know the widget by name only.
#include <QPixmap>
#include <QWidget>

class PictureView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ Picture)
public:
    explicit PictureView(QWidget* parent);

    // A null picture shows nothing.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    // Where the picture is drawn, in the view's pixels; empty without one.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
