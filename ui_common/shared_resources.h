#pragma once
// Fonts and the dialog background shared by every window of qvmain. They are
// made once (CreateSharedResources at start-up, or at first use) and live
// until the process ends; windows use them and never change them.
#include <QBrush>
#include <QColor>
#include <QFont>

class QWidget;

inline const QColor kDialogColour{240, 240, 240};

void CreateSharedResources();

// A CJK font of the given pixel size: SimSun where it is installed, else a
// CJK font that Linux desktops have.
QFont CjkFont(int pixelSize, bool bold = false);

// The 12-pixel CJK font of lists, buttons, tabs and charts.
const QFont& ListFont();
// A separate font of the same form, for the index tickers.
const QFont& ButtonFont();
const QBrush& DialogBrush();

// Paints the widget's background with DialogBrush.
void UseDialogBackground(QWidget* widget);
