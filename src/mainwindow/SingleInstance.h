#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// One running program per folder of written files: the first start holds a
// lock there and listens; a later start finds the lock held, asks the running
// one to come to the front and ends. A lock left by a killed program is taken
// over.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the program writes its files, ending in "/".
    explicit TSingleInstance(const QString& folder, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this process holds the lock (or no lock can be taken there:
    // then the program runs on as before).
    bool IsFirst() const { return first_; }
    // For a later start: asks the running program to come to the front.
    // Returns whether it answered.
    bool AskTheRunningOneToShow() const;

signals:
    // A later start asked for the window.
    void ShowRequested();

private:
    static QString ServerName(const QString& folder);

    QLockFile lock_;
    QString serverName_;
    QLocalServer* server_ = nullptr;
    bool first_ = true;
};
