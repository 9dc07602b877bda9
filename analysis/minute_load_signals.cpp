/*
 * Posts each listener call as a closure holding copies of its texts, because the closure may run
 * after the loader's references are gone.
 */
#include "analysis/minute_load_signals.h"

#include "ui_common/post_to_gui.h"

void MinuteLoadSignals::MinuteFileStarted(const std::string& path) {
    PostToGui(this, [this, shown = QString::fromStdString(path)] { Q_EMIT FileStarted(shown); });
}

void MinuteLoadSignals::MinuteDayLoaded(const std::string& date, const std::string& loadedCount) {
    PostToGui(this, [this, date, loadedCount] { Q_EMIT DayLoaded(date, loadedCount); });
}

void MinuteLoadSignals::MinuteLoadEnded() {
    PostToGui(this, [this] { Q_EMIT LoadEnded(); });
}
