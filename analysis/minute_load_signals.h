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
    void MinuteLoadEnded(const std::string& loadedCount) override;

Q_SIGNALS:
    // The file's path (UTF-8).
    void FileStarted(const QString& path);
    // The library's LoadedCount() (GBK).
    void LoadEnded(const std::string& loadedCount);
};
