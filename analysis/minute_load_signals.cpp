#include "analysis/minute_load_signals.h"

#include "ui_common/post_to_gui.h"

void MinuteLoadSignals::MinuteFileStarted(const std::string& path) {
    PostToGui(this, [this, shown = QString::fromStdString(path)] { Q_EMIT FileStarted(shown); });
}

void MinuteLoadSignals::MinuteLoadEnded(const std::string& loadedCount) {
    PostToGui(this, [this, loadedCount] { Q_EMIT LoadEnded(loadedCount); });
}
