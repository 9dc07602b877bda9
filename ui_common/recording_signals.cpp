/*
 * Posts the recorder's callbacks to the GUI thread as signals; a day whose result is not kWritten
 * is dropped.
 */
#include "ui_common/recording_signals.h"

#include "ui_common/post_to_gui.h"

void RecordingSignals::RecordingStopped() {
    PostToGui(this, [this] { Q_EMIT Stopped(); });
}

void RecordingSignals::DayWritten(const std::string& date, RecordedDay result) {
    if (result != RecordedDay::kWritten) return;
    PostToGui(this, [this, shown = QString::fromStdString(date)] { Q_EMIT DayFileWritten(shown); });
}
