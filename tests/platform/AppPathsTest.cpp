/*
 * Checks where the program keeps its files: beside the executable if that folder is writable,
 * otherwise in the user's config and data folders, with existing settings copied over once.
 * SetExecutablePathForTesting points the lookup at temporary folders; the path is shared by the
 * whole process, so tests that set it reset it at their end. The read-only case depends on real
 * permission bits, so under root it runs in a child process.
 */
#include "platform/AppPaths.h"

#include "platform/IniFile.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Only the last suffix of the file name is replaced, so Sultrix.tar.gz gives Sultrix.tar.ini. A
// dot in a folder name (app.d) or at the start of the name (.Sultrix) does not begin an extension,
// and there .ini is appended.
TEST(AppPaths, ChangeFileExtReplacesTheExtensionOfTheNameOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/app/Sultrix.exe", "/opt/app/Sultrix.ini"},        {"/opt/app/Sultrix", "/opt/app/Sultrix.ini"},
        {"/opt/app.d/Sultrix", "/opt/app.d/Sultrix.ini"},        {"/opt/app/.Sultrix", "/opt/app/.Sultrix.ini"},
        {"/opt/app/Sultrix.tar.gz", "/opt/app/Sultrix.tar.ini"},
    };
    for (const auto& [path, changed] : cases)
        EXPECT_EQ(ChangeFileExt(QString::fromUtf8(path), QStringLiteral(".ini")), QString::fromUtf8(changed));
}

TEST(AppPaths, AWritableProgramFolderKeepsEveryFileBesideTheExecutable) {
    QTemporaryDir dir;
    SetExecutablePathForTesting(dir.filePath(QStringLiteral("Sultrix")));
    EXPECT_EQ(ConfigFolder(), dir.path() + u'/');
    EXPECT_EQ(DataFolder(), dir.path() + u'/');
    EXPECT_EQ(TIniFileData::SettingsFileName(), dir.filePath(QStringLiteral("Sultrix.ini")));
    SetExecutablePathForTesting(QString());
}

// Root writes through any mode bits, so as root the test runs itself again as
// the unprivileged user "nobody", with a HOME of its own.
TEST(AppPaths, AReadOnlyProgramFolderSendsTheWrittenFilesToTheUsersFolders) {
    if (::geteuid() == 0) {
        // Given a list of folders, findExecutable searches those instead of PATH.
        const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"), {"/usr/sbin", "/sbin"});
        if (runuser.isEmpty())
            GTEST_SKIP() << "runuser is missing: cannot drop root's rights";
        QTemporaryDir home;
        // QTemporaryDir makes a folder for its owner alone; here that is root, so "nobody" could
        // not write its settings without these wider bits.
        QFile::setPermissions(home.path(), QFileDevice::Permissions(0x7777));
        QProcess self;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        // These variables take precedence over HOME in QStandardPaths and would lead the child
        // away from the temporary home.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            environment.remove(QString::fromLatin1(name));
        self.setProcessEnvironment(environment);
        self.setProcessChannelMode(QProcess::MergedChannels);
        // runuser sets HOME to nobody's own; env gives it the test's.
        self.start(runuser,
                   {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), QStringLiteral("env"),
                    QStringLiteral("HOME=") + home.path(), QCoreApplication::applicationFilePath(),
                    QStringLiteral("--gtest_filter=AppPaths.AReadOnlyProgramFolder*")});
        ASSERT_TRUE(self.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(self.readAll());
        EXPECT_EQ(self.exitCode(), 0) << output.toStdString();
        // The exit code is also 0 when the test is skipped or the filter matches nothing; this
        // line shows that one test really ran and passed.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        // The child's settings file must lie under the home made here, which shows that the HOME
        // passed through env took effect.
        EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".config/test_platform/Sultrix.ini"))));
        return;
    }
    QTemporaryDir program;
    SetExecutablePathForTesting(program.filePath(QStringLiteral("Sultrix")));
    // Without the write bit no file can be created in the folder, though it can still be entered
    // and listed.
    ASSERT_TRUE(QFile::setPermissions(program.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'/';
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/';
    EXPECT_TRUE(config.startsWith(QDir::homePath()));
    EXPECT_EQ(ConfigFolder(), config);
    EXPECT_EQ(DataFolder(), data);
    EXPECT_TRUE(QFileInfo(config).isDir());
    EXPECT_TRUE(QFileInfo(data).isDir());

    TIniFileData settings;
    settings.PointName = QStringLiteral("多度津");
    settings.Write();
    EXPECT_EQ(TIniFileData::SettingsFileName(), config + QStringLiteral("Sultrix.ini"));
    EXPECT_TRUE(ReadBytes(config + QStringLiteral("Sultrix.ini")).contains("PointName=多度津"));
    EXPECT_TRUE(QDir(program.path()).isEmpty());
    // Nothing was ever saved beside this executable, so there is no stranded settings file to
    // report.
    EXPECT_TRUE(UnwritableSettingsBeside().isEmpty());
    // Writable again, so the switch back to this folder further down decides for the folder itself
    // and not for the user's.
    QFile::setPermissions(program.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A portable folder made read-only: its settings are copied, once, to the
    // user's folder and read from there; which file that is can be said.
    QTemporaryDir portable;
    // Has to be written before the write bit is taken away in the next step.
    IniFile(portable.filePath(QStringLiteral("Sultrix.ini"))).WriteString("URL", "PointName", "宇和島");
    ASSERT_TRUE(QFile::setPermissions(portable.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The file left by the first half would block the copy, as an existing user's file is kept,
    // and 多度津 would be read instead of 宇和島.
    ASSERT_TRUE(QFile::remove(config + QStringLiteral("Sultrix.ini")));
    SetExecutablePathForTesting(portable.filePath(QStringLiteral("Sultrix")));
    EXPECT_EQ(UnwritableSettingsBeside(), portable.filePath(QStringLiteral("Sultrix.ini")));
    TIniFileData kept;
    kept.Read();
    EXPECT_EQ(kept.PointName, QStringLiteral("宇和島"));
    // A value that differs from the portable file's 宇和島, so the last read can tell the user's file
    // from a fresh copy.
    kept.PointName = QStringLiteral("高松");
    kept.Write();
    // Decided again (another start): the user's copy is not overwritten.
    SetExecutablePathForTesting(program.filePath(QStringLiteral("Sultrix")));
    // Called only to have the folder decided for the other path; the result is not needed.
    ConfigFolder();
    SetExecutablePathForTesting(portable.filePath(QStringLiteral("Sultrix")));
    TIniFileData again;
    again.Read();
    EXPECT_EQ(again.PointName, QStringLiteral("高松"));
    // QTemporaryDir could not delete the Sultrix.ini inside while the folder lacks its write bit.
    QFile::setPermissions(portable.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SetExecutablePathForTesting(QString());
}

TEST(AppPaths, AFolderIsWritableOnlyWhereAFileCanBeMade) {
    QTemporaryDir dir;
    EXPECT_TRUE(IsWritableFolder(dir.path() + u'/'));
    // Whatever the check does to find out, it must leave no file behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // Not even root makes a file here.
    EXPECT_FALSE(IsWritableFolder(QStringLiteral("/proc/self/")));
    // A folder that does not exist counts as not writable, even though its parent is.
    EXPECT_FALSE(IsWritableFolder(dir.filePath(QStringLiteral("missing/"))));
}

} // namespace
