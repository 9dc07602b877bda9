/*
 * Finds windows, child widgets and table cells by class, text or object name, and clicks, fills or
 * pictures them from inside the running program. A failed search gives null, -1 or an empty text,
 * which several of the other functions accept, so calls can be nested without a test in between.
 * Clicks are queued for the event loop while text is set at once, so a step can fill a dialog, ask
 * for its closing click and still read from it.
 */
#include "tests/integration/driver_widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

QString DriverFolder() {
    return qEnvironmentVariable("QV_DRIVER_OUT");
}

QWidget* VisibleWindow(const char* className, const QString& titlePart) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // inherits() goes by the meta-object's class names and accepts base classes too. The
        // default empty title part is contained in any title.
        if (window->isVisible() && window->inherits(className) &&
            window->windowTitle().contains(titlePart))
            return window;
    }
    return nullptr;
}

QWidget* ChildOfClass(QWidget* parent, const char* className) {
    if (parent == nullptr) return nullptr;
    // The search covers all levels below parent and includes hidden widgets.
    for (QWidget* child : parent->findChildren<QWidget*>()) {
        if (child->inherits(className)) return child;
    }
    return nullptr;
}

QWidget* ButtonWithText(QWidget* parent, const QString& text) {
    if (parent == nullptr) return nullptr;
    for (QAbstractButton* button : parent->findChildren<QAbstractButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

void ClickLater(QWidget* button) {
    // Invoked by name because the parameter is a plain QWidget. A missing button is ignored, and
    // the step's own condition then shows that nothing opened.
    if (button != nullptr) QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
}

void ClickAt(QWidget* widget, QPoint point) {
    // The widget is also the context of the call, so the click is dropped if the widget is
    // destroyed before the event loop gets to it.
    QMetaObject::invokeMethod(
        widget,
        [widget, point] {
            const QPoint global = widget->mapToGlobal(point);
            QCursor::setPos(global);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                // A mouse event carries the buttons held after it, so the press reports the left
                // button and the release reports none.
                const Qt::MouseButtons held =
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
                QMouseEvent event(type, QPointF(point), QPointF(global), Qt::LeftButton, held,
                                  Qt::NoModifier);
                QApplication::sendEvent(widget, &event);
            }
        },
        Qt::QueuedConnection);
}

bool TypeInto(QWidget* parent, const QString& objectName, const QString& text) {
    auto* edit = parent->findChild<QLineEdit*>(objectName);
    if (edit == nullptr) return false;
    // setText replaces the whole content and emits textChanged but not textEdited.
    edit->setText(text);
    return true;
}

namespace {

int ColumnOf(QAbstractItemView* view, const QString& header) {
    const QAbstractItemModel* model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() == header) return column;
    }
    return -1;
}

}  // namespace

QString CellText(QAbstractItemView* view, int row, const QString& column) {
    if (view == nullptr || row < 0) return {};
    const int at = ColumnOf(view, column);
    if (at < 0) return {};
    return view->model()->index(row, at).data().toString();
}

int RowWith(QAbstractItemView* view, const QString& column, const QString& text) {
    if (view == nullptr) return -1;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        // The first match wins. An unknown column reads as an empty text in each row, so text must
        // not be empty if -1 is to mean "not found".
        if (CellText(view, row, column) == text) return row;
    }
    return -1;
}

int ColumnsWithColour(QWidget* widget, QRgb colour) {
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int columns = 0;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

void Grab(QWidget* widget, const QString& name) {
    // With QV_DRIVER_OUT unset, the picture goes to the current directory.
    if (widget != nullptr) widget->grab().save(QDir(DriverFolder()).filePath(name + u".png"_s));
}

QString VisibleWindows() {
    QStringList titles;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            titles << QString::fromLatin1(window->metaObject()->className()) + u" \""_s +
                          window->windowTitle() + u"\""_s;
    }
    return titles.join(u", "_s);
}
