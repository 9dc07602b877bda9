#pragma once
// The market recorder's listener: what the recorder tells on its thread comes
// out on the GUI thread as signals.
#include <QObject>
#include <QString>

#include "recording/market_recorder.h"

class RecordingSignals : public QObject, public MarketRecorderListener {
    Q_OBJECT
public:
    using QObject::QObject;

    void RecordingStopped() override;
    void DayWritten(const std::string& date, RecordedDay result) override;

Q_SIGNALS:
    // The journal could not be written: the recording has stopped.
    void Stopped();
    // A day's file (date YYYYMMDD) was written from its journal.
    void DayFileWritten(const QString& date);
};
