#pragma once
// The main-force feed's listener: the end of each cycle, told on the feed
// thread, comes out on the GUI thread as a signal that the lists connect to.
#include <QObject>

#include "quotes/main_force_feed.h"

class MainForceSignals : public QObject, public MainForceListener {
    Q_OBJECT
public:
    using QObject::QObject;

    void MainForceCycleEnded(bool downloaded) override;

Q_SIGNALS:
    // downloaded: the directory holds new figures; false when the one-minute
    // floor skipped the download.
    void CycleEnded(bool downloaded);
};
