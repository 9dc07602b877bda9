#pragma once
// The program's icon (window, tray, about box), drawn by the program itself.
#include <QIcon>

const QIcon& AppIcon();
