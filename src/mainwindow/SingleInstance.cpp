#include "mainwindow/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of this user's that no one else can enter or replace.
bool IsPrivateFolder(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// The user at the other end of a connected local socket.
bool PeerIsThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == ::getuid();
}

bool TryLock(QLockFile& lock) {
    // Held for as long as the program runs; only a dead holder makes it stale.
    lock.setStaleLockTime(0);
    return lock.tryLock();
}

} // namespace

TSingleInstance::TSingleInstance(const QString& folder, QObject* parent) : QObject(parent) {
    const QString runtime = UserRuntimeFolder();
    const QString key = FolderKey(folder);
    if (!runtime.isEmpty())
        socketPath_ = runtime + QStringLiteral("sultrix-") + key;

    lock_ = std::make_unique<QLockFile>(folder + QStringLiteral("Sultrix.lock"));
    bool locked = TryLock(*lock_);
    // A folder that cannot hold the lock (read-only): the user's own runtime folder can.
    if (!locked && lock_->error() != QLockFile::LockFailedError && !runtime.isEmpty()) {
        lock_ = std::make_unique<QLockFile>(runtime + QStringLiteral("sultrix-") + key + QStringLiteral(".lock"));
        locked = TryLock(*lock_);
    }
    if (!locked) {
        first_ = lock_->error() != QLockFile::LockFailedError;
        return;
    }
    if (socketPath_.isEmpty())
        return;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a killed holder is in the way.
    QLocalServer::removeServer(socketPath_);
    server_->listen(socketPath_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            const bool sameUser = PeerIsThisUser(*socket);
            socket->disconnectFromServer();
            socket->deleteLater();
            if (sameUser)
                emit ShowRequested();
        }
    });
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::AskTheRunningOneToShow() const {
    if (socketPath_.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    return socket.waitForConnected(2000) && PeerIsThisUser(socket);
}

QString TSingleInstance::UserRuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return QDir(runtime).absolutePath() + u'/';
    const QString own = QStringLiteral("/tmp/sultrix-%1").arg(::getuid());
    // Made private, or found private: one made by anyone else is not used.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own) ? own + u'/' : QString();
}

// One name per folder, short enough for a socket path.
QString TSingleInstance::FolderKey(const QString& folder) {
    const QByteArray hash =
        QCryptographicHash::hash(QFileInfo(folder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(hash.toHex().left(16));
}
