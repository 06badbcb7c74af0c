/*
 * Checks the clean-up of old logs by running DeleteOldFiles on a temporary folder of files whose
 * modification times are set by hand. The fixture creates those files and counts dates back from
 * today; the tests compare the returned number with the files still there. They cover the age
 * limit to the second, name matching, a file that refuses deletion and a missing folder.
 */
#include "diagnostics/LogFolder.h"

#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class DeleteOldFilesTest : public ::testing::Test {
protected:
    QString Make(const QString& name, const QDateTime& written) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x\r\n");
        // Flushed before the time is set, since a write reaching the file later would move its
        // modification time to now.
        file.flush();
        file.setFileTime(written, QFileDevice::FileModificationTime);
        return path;
    }
    // Noon keeps a case clear of the midnight limit unless it passes a time of its own.
    static QDateTime DaysAgo(int days, QTime time = QTime(12, 0)) {
        return QDateTime(QDate::currentDate().addDays(-days), time);
    }
    // Root may delete read-only files; an immutable one it may not.

    QTemporaryDir dir;
};

TEST_F(DeleteOldFilesTest, DeletesByLastWriteTimeAtMidnightFortyNineDaysAgo) {
    struct Case {
        const char* name;
        QDateTime written;
        bool deleted;
    };
    const Case cases[] = {
        {"50days.log", DaysAgo(50), true},
        {"10days.log", DaysAgo(10), false},
        {"exactMidnight.log", DaysAgo(49, QTime(0, 0)), true},
        // Even seconds only: one second past midnight still counts as midnight.
        {"oneSecondPast.log", DaysAgo(49, QTime(0, 0, 1)), true},
        {"twoSecondsPast.log", DaysAgo(49, QTime(0, 0, 2)), false},
        {"UPPER.LOG", DaysAgo(60), true},
        {"other.txt", DaysAgo(60), false},
        {"20990101.log", DaysAgo(60), true}, // the name's date does not matter
        {".hidden.log", DaysAgo(60), false},
    };
    for (const Case& c : cases)
        Make(QString::fromLatin1(c.name), c.written);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.log")));

    // The five include UPPER.LOG, which matches despite its case; other.txt and .hidden.log are
    // old enough but stay.
    EXPECT_EQ(DeleteOldFiles(dir.path() + u'/', QStringLiteral("*.log"), 49), 5);
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromLatin1(c.name))), !c.deleted) << c.name;
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("folder.log"))).exists());
}

TEST_F(DeleteOldFilesTest, AFileThatCannotBeDeletedIsLeftAndNotCounted) {
    const QString stuck = Make(QStringLiteral("stuck.log"), DaysAgo(80));
    Make(QStringLiteral("old.log"), DaysAgo(80));
    if (!SetInodeFlag(stuck, FS_IMMUTABLE_FL, true))
        GTEST_SKIP() << "this file system cannot mark a file immutable";
    const int deleted = DeleteOldFiles(dir.path() + u'/', QStringLiteral("*.log"), 49);
    // Cleared before the checks, because the temporary folder cannot be removed while it holds an
    // immutable file.
    SetInodeFlag(stuck, FS_IMMUTABLE_FL, false);
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(QFile::exists(stuck));
}

TEST_F(DeleteOldFilesTest, AMissingFolderDeletesNothing) {
    EXPECT_EQ(DeleteOldFiles(dir.filePath(QStringLiteral("none/")), QStringLiteral("*.log"), 49), 0);
}

} // namespace
