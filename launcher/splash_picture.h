#pragma once
// The launcher's splash picture (400 x 300), drawn at run time.
#include <QPixmap>

QPixmap DrawSplashPicture();
