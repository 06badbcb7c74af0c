#include "mainwindow/SingleInstance.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
