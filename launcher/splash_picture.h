#pragma once
// The launcher's pictures, drawn at run time: the 400 x 300 splash and the
// program's icon.
#include <QIcon>
#include <QPixmap>

QPixmap DrawSplashPicture();
QIcon ProgramIcon();
