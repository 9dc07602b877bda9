#pragma once
// The programs' icon (windows, tray, about boxes), drawn by the program itself.
#include <QIcon>

const QIcon& ProgramIcon();
