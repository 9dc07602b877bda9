#pragma once
// GBK text of the core to and from QString at the edge of the window layer.
#include <QString>
#include <string>

#include "base/gbk_text.h"

inline QString FromGbk(const std::string& gbk) {
    return QString::fromStdString(GbkToUtf8(gbk));
}

inline std::string ToGbk(const QString& text) {
    return Utf8ToGbk(text.toStdString());
}
