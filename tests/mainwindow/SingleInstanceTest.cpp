#include "mainwindow/SingleInstance.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = qgetenv("XDG_RUNTIME_DIR");
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved); }

    QByteArray saved;
    QTemporaryDir runtime;
    QTemporaryDir program;
};

TEST_F(SingleInstanceTest, TheSocketIsInTheUsersOwnFolderAndASecondStartIsHeard) {
    TSingleInstance first(program.path() + u'/');
    ASSERT_TRUE(first.IsFirst());
    EXPECT_TRUE(first.SocketPath().startsWith(runtime.path() + u'/')) << first.SocketPath().toStdString();
    EXPECT_TRUE(QFile::exists(first.SocketPath()));

    QSignalSpy shown(&first, &TSingleInstance::ShowRequested);
    TSingleInstance second(program.path() + u'/');
    EXPECT_FALSE(second.IsFirst());
    EXPECT_TRUE(second.AskTheRunningOneToShow());
    EXPECT_TRUE(shown.wait(5000));
}

// A runtime folder others can write to is no place for the socket.
// Connects to the socket as another user and ends; true when the connection was made.
bool ConnectAsAnotherUser(const QString& socketPath) {
    const QByteArray path = QFile::encodeName(socketPath);
    const pid_t child = ::fork();
    if (child == 0) {
        // Another user to the socket's peer check, still root to the file system,
        // so that only the check can keep this connection out.
        if (::setresuid(65534, 65534, 0) != 0)
            ::_exit(2);
        ::setfsuid(0);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        ::_exit(connected ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SingleInstanceTest, AConnectionFromAnotherUserIsIgnored) {
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can connect as another user";
    TSingleInstance first(program.path() + u'/');
    ASSERT_TRUE(first.IsFirst());
    QSignalSpy shown(&first, &TSingleInstance::ShowRequested);
    ASSERT_TRUE(ConnectAsAnotherUser(first.SocketPath()));
    EXPECT_FALSE(shown.wait(500));
    // The same user still is heard.
    TSingleInstance second(program.path() + u'/');
    EXPECT_TRUE(second.AskTheRunningOneToShow());
    EXPECT_TRUE(shown.wait(5000));
}

TEST_F(SingleInstanceTest, AFolderOthersCanEnterIsNotUsed) {
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0777);
    const QString folder = TSingleInstance::UserRuntimeFolder();
    EXPECT_NE(folder, runtime.path() + u'/');
    ASSERT_FALSE(folder.isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
    EXPECT_EQ(info.st_uid, ::getuid());
}

// A program folder that cannot hold a lock (read-only, or gone) still allows one program only.
TEST_F(SingleInstanceTest, WithoutAWritableFolderTheLockIsTheUsersOwn) {
    const QString unwritable = program.filePath(QStringLiteral("missing/"));
    TSingleInstance first(unwritable);
    EXPECT_TRUE(first.IsFirst());
    TSingleInstance second(unwritable);
    EXPECT_FALSE(second.IsFirst());
}

} // namespace
