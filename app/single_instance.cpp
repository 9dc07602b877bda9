#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

#include "base/program_paths.h"

namespace {

constexpr char kShowRequest[] = "show\n";
constexpr int kLocalWaitMs = 1000;

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)), lock_(name_ + QStringLiteral(".lock")) {
    // A lock of a process that no longer runs is taken over at once.
    lock_.setStaleLockTime(0);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::TakeConnection);
}

QString SingleInstance::DefaultName() {
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(std::filesystem::absolute(GetProgramFolder()), error);
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(folder.string()),
                                                     QCryptographicHash::Sha1);
    // Qt makes the runtime folder the user's alone (0700, checked owner), so
    // nobody else can take the name first.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) runtime = QDir::homePath();
    return runtime + QStringLiteral("/quovix-main-") + QString::fromLatin1(hash.toHex().left(16));
}

bool SingleInstance::SignalRunning() {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kLocalWaitMs)) return false;
    socket.write(kShowRequest);
    const bool sent = socket.waitForBytesWritten(kLocalWaitMs);
    socket.disconnectFromServer();
    return sent;
}

bool SingleInstance::Listen() {
    if (!lock_.isLocked() && !lock_.tryLock(kLocalWaitMs)) return false;
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name_)) return true;
    if (server_.serverError() == QAbstractSocket::AddressInUseError) {
        // The lock is ours, so no running instance owns the socket: it is a
        // leftover of a crashed run.
        QLocalServer::removeServer(name_);
        if (server_.listen(name_)) return true;
    }
    lock_.unlock();
    return false;
}

void SingleInstance::TakeConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains("show")) Q_EMIT ShowRequested();
        });
    }
}
