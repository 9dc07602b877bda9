#include "app/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalSocket>

namespace {

constexpr char kShowRequest[] = "show\n";
constexpr int kLocalWaitMs = 1000;

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::TakeConnection);
}

QString SingleInstance::DefaultName() {
    QString name = QStringLiteral("quovix-main-%1").arg(getuid());
    const QByteArray profile = qgetenv("QUOVIX_HOME");
    if (!profile.isEmpty()) {
        name += QLatin1Char('-') +
                QString::fromLatin1(
                    QCryptographicHash::hash(profile, QCryptographicHash::Sha1).toHex().left(12));
    }
    // The runtime folder belongs to the user alone, so nobody else can take
    // the name first.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith('/') && access(runtime.constData(), W_OK) == 0) {
        return QString::fromLocal8Bit(runtime) + QLatin1Char('/') + name;
    }
    return name;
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
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name_)) return true;
    if (server_.serverError() != QAbstractSocket::AddressInUseError) return false;
    // Nobody answered SignalRunning, so the socket is a leftover.
    QLocalServer::removeServer(name_);
    return server_.listen(name_);
}

void SingleInstance::TakeConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains("show")) Q_EMIT ShowRequested();
        });
    }
}
