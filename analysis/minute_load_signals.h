#pragma once
// The listener of a minute-library load: what the loader tells on its thread
// comes out on the GUI thread as signals.
#include <QObject>
#include <QString>

#include "analysis/minute_library_loader.h"

class MinuteLoadSignals : public QObject, public MinuteLoadListener {
    Q_OBJECT
public:
    using QObject::QObject;

    void MinuteFileStarted(const std::string& path) override;
    void MinuteDayLoaded(const std::string& date, const std::string& loadedCount) override;
    void MinuteLoadEnded() override;

Q_SIGNALS:
    // The file's path (UTF-8).
    void FileStarted(const QString& path);
    // The day (YYYYMMDD) and its library's LoadedCount() (GBK).
    void DayLoaded(const std::string& date, const std::string& loadedCount);
    void LoadEnded();
};
