#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One running program per folder of written files: the first start holds a
// lock there and listens; a later start finds the lock held, asks the running
// one to come to the front and ends. A lock left by a killed program is taken
// over. Where the folder cannot hold a lock (read-only), the lock lives in
// the user's own runtime folder instead. The socket lives in that folder too,
// and only the same user is heard or believed at either end.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the program writes its files, ending in "/".
    explicit TSingleInstance(const QString& folder, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this process holds the lock (or no lock can be taken at all:
    // then the program runs on as before).
    bool IsFirst() const { return first_; }
    // For a later start: asks the running program to come to the front.
    // Returns whether it, run by this user, answered.
    bool AskTheRunningOneToShow() const;

    // A folder only this user can enter, ending in "/": XDG_RUNTIME_DIR when it
    // is one, else /tmp/sultrix-UID made so; empty when neither can be had.
    static QString UserRuntimeFolder();
    // The socket's path; empty without a runtime folder.
    const QString& SocketPath() const { return socketPath_; }

signals:
    // A later start asked for the window.
    void ShowRequested();

private:
    static QString FolderKey(const QString& folder);

    std::unique_ptr<QLockFile> lock_;
    QString socketPath_;
    QLocalServer* server_ = nullptr;
    bool first_ = true;
};
