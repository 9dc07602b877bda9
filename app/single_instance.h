#pragma once
// One qvmain per user and working folder. The running program listens on a
// local socket that only its user can reach; a later start connects, asks it
// to show its window and ends. A lock file beside the socket lets only one
// start at a time claim the name, so two starts at the same moment cannot
// both run, and a socket left by a crashed run is replaced safely.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);

    // The socket of the working folder: in the user's runtime folder (a 0700
    // folder of the user's own when XDG_RUNTIME_DIR is not set), named from
    // the canonical working folder, so "/home/u/q", "/home/u/q/" and a link
    // to it are one instance.
    static QString DefaultName();

    // True when a running instance took the request to show its window.
    bool SignalRunning();
    // Claims the name and starts answering later starts; a socket left by a
    // crashed run is replaced. False when another start holds the name or it
    // cannot be taken.
    bool Listen();

Q_SIGNALS:
    void ShowRequested();

private:
    void TakeConnection();

    QString name_;
    QLockFile lock_;
    QLocalServer server_;
};
