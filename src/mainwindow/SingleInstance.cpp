#include "mainwindow/SingleInstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

TSingleInstance::TSingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), lock_(folder + QStringLiteral("Sultrix.lock")), serverName_(ServerName(folder)) {
    // Held for as long as the program runs; only a dead holder makes it stale.
    lock_.setStaleLockTime(0);
    if (!lock_.tryLock()) {
        first_ = lock_.error() != QLockFile::LockFailedError;
        return;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a killed holder is in the way.
    QLocalServer::removeServer(serverName_);
    server_->listen(serverName_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            socket->disconnectFromServer();
            socket->deleteLater();
            emit ShowRequested();
        }
    });
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::AskTheRunningOneToShow() const {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    return socket.waitForConnected(2000);
}

// One name per folder, short enough for a socket path.
QString TSingleInstance::ServerName(const QString& folder) {
    const QByteArray hash =
        QCryptographicHash::hash(QFileInfo(folder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("sultrix-") + QString::fromLatin1(hash.toHex().left(16));
}
