/*
 * Queues each cycle's result so that CycleEnded is emitted on this object's thread.
 */
#include "ui_common/main_force_signals.h"

#include "ui_common/post_to_gui.h"

void MainForceSignals::MainForceCycleEnded(bool downloaded) {
    PostToGui(this, [this, downloaded] { Q_EMIT CycleEnded(downloaded); });
}
