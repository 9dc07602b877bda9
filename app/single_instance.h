#pragma once
// One qvmain per user and working folder. The running program listens on a
// local socket that only its user can reach; a later start connects, asks it
// to show its window and ends.
#include <QLocalServer>
#include <QObject>
#include <QString>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);

    // In the user's runtime folder when there is one, else a per-user name in
    // the temporary folder; a QUOVIX_HOME profile gets a name of its own.
    static QString DefaultName();

    // True when a running instance took the request to show its window.
    bool SignalRunning();
    // Starts answering later starts; a socket left by a crashed run is
    // replaced. False when the name cannot be taken.
    bool Listen();

Q_SIGNALS:
    void ShowRequested();

private:
    void TakeConnection();

    QString name_;
    QLocalServer server_;
};
