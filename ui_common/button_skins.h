#pragma once
// The three 300 x 22 skins of OwnerDrawButton, drawn by the program: a bar
// with curved ends for the normal, the lit and the disabled button.
#include <QPixmap>

enum class ButtonSkin { Normal, Lit, Disabled };

inline constexpr int kSkinWidth = 300;
inline constexpr int kSkinHeight = 22;

const QPixmap& SkinPixmap(ButtonSkin skin);
