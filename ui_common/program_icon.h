#pragma once
// The programs' icon (windows, tray, about boxes), drawn from dist/quovix.svg.
#include <QIcon>

const QIcon& ProgramIcon();
