#pragma once
// What the window driver does with the windows of the program it runs in.
#include <QColor>
#include <QPoint>
#include <QString>

class QAbstractItemView;
class QWidget;

// The folder named by QV_DRIVER_OUT ("" when unset).
QString DriverFolder();

// The first visible top-level window of the class (and with the title part).
QWidget* VisibleWindow(const char* className, const QString& titlePart = {});
// The first descendant of the class, or none.
QWidget* ChildOfClass(QWidget* parent, const char* className);
// A descendant button (any QAbstractButton) with exactly this text, or none.
QWidget* ButtonWithText(QWidget* parent, const QString& text);
// Clicks a button from the event loop, so a modal dialog it opens runs there
// and not inside the driver's tick.
void ClickLater(QWidget* button);
// A left click at a point of widget, with the pointer moved there first; from
// the event loop too.
void ClickAt(QWidget* widget, QPoint point);
// Sets the text of a descendant QLineEdit found by object name; false when none.
bool TypeInto(QWidget* parent, const QString& objectName, const QString& text);

// The text of a view's cell by row and the column's header text ("" when none).
QString CellText(QAbstractItemView* view, int row, const QString& column);
// The row whose column holds text, or -1.
int RowWith(QAbstractItemView* view, const QString& column, const QString& text);

// How many pixel columns of widget's picture hold the colour.
int ColumnsWithColour(QWidget* widget, QRgb colour);

// Saves widget's picture as <name>.png in the driver's folder.
void Grab(QWidget* widget, const QString& name);
// Titles of the visible top-level windows, for a report.
QString VisibleWindows();
