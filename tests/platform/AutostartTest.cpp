#include "platform/Autostart.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }

    QTemporaryDir config;
    QByteArray saved;
};

// The Exec key read back as the desktop does: the string rule's escapes
// first, then the quoting rule's; the one quoted argument it holds (after
// env, which runs a path with a percent sign).
QString ExecProgram(const QString& entry) {
    QString exec = entry.section(QStringLiteral("\nExec="), 1).section(u'\n', 0, 0);
    if (exec.startsWith(QStringLiteral("env ")))
        exec.remove(0, 4);
    QString unescaped;
    for (qsizetype i = 0; i < exec.size(); ++i)
        unescaped += (exec[i] == u'\\' && i + 1 < exec.size()) ? exec[++i] : exec[i];
    unescaped.replace(QStringLiteral("%%"), QStringLiteral("%"));
    if (!unescaped.startsWith(u'"') || !unescaped.endsWith(u'"'))
        return {};
    QString argument;
    for (qsizetype i = 1; i + 1 < unescaped.size(); ++i)
        argument += (unescaped[i] == u'\\') ? unescaped[++i] : unescaped[i];
    return argument;
}

TEST_F(AutostartTest, TheEntryRunsThisCopyAndIsRemovedAgain) {
    const QString paths[] = {
        QStringLiteral("/home/u/.local/lib/sultrix/Sultrix"),
        QStringLiteral("/media/u/USB STICK/Sultrix/Sultrix"),
        QStringLiteral("/tmp/a \"quoted\" $HOME `x` back\\slash 100%/Sultrix"),
        // A percent sign before a letter reads as a field code unless doubled.
        QStringLiteral("/tmp/50%off/%f/Sultrix"),
    };
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(StartsAtLogin(path));
        SetStartsAtLogin(path, true);
        const QString file = AutostartFileName(path);
        EXPECT_TRUE(file.startsWith(config.path() + QStringLiteral("/autostart/sultrix-")));
        EXPECT_TRUE(StartsAtLogin(path));
        QFile entry(file);
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        EXPECT_EQ(ExecProgram(text), path) << text.toStdString();
        if (!validator.isEmpty()) {
            QProcess validate;
            validate.start(validator, {file});
            ASSERT_TRUE(validate.waitForFinished(10000));
            EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        }
    }
    // Each copy has an entry of its own; turning one off leaves the others.
    SetStartsAtLogin(paths[1], false);
    EXPECT_FALSE(StartsAtLogin(paths[1]));
    EXPECT_FALSE(QFile::exists(AutostartFileName(paths[1])));
    EXPECT_TRUE(StartsAtLogin(paths[0]));
    EXPECT_TRUE(StartsAtLogin(paths[2]));
    SetStartsAtLogin(paths[1], false); // already off: nothing to do
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed: the entries were not validated";
}

// GLib, which GNOME and most desktops start the entries with, takes the
// entry and starts the very program, a percent sign or quotes in its path.
TEST_F(AutostartTest, GLibStartsTheProgramWhateverItsPath) {
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import gi; gi.require_version('Gio', '2.0')")});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        GTEST_SKIP() << "no GLib binding for Python: the entries were not started";
    QTemporaryDir programs;
    const QString ran = programs.filePath(QStringLiteral("ran"));
    for (const QString& folder : {QStringLiteral("plain"), QStringLiteral("50%off/%f"),
                                  QStringLiteral("a \"quoted\" $HOME `x` back\\slash 100%")}) {
        SCOPED_TRACE(folder.toStdString());
        const QString path = programs.filePath(folder + QStringLiteral("/Sultrix"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile program(path);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\nprintf '%s' \"$0\" > \"$RAN\"\n");
        program.close();
        program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::remove(ran);
        SetStartsAtLogin(path, true);
        QProcess glib;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("RAN"), ran);
        glib.setProcessEnvironment(environment);
        glib.start(python, {QStringLiteral("-c"),
                            QStringLiteral("import sys, gi\ngi.require_version('Gio', '2.0')\n"
                                           "from gi.repository import Gio\n"
                                           "info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])\n"
                                           "sys.exit(0 if info.launch([], None) else 1)"),
                            AutostartFileName(path)});
        ASSERT_TRUE(glib.waitForFinished(10000));
        EXPECT_EQ(glib.exitCode(), 0) << glib.readAllStandardError().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ran) && QFileInfo(ran).size() > 0; }, 5000));
        QFile said(ran);
        ASSERT_TRUE(said.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(said.readAll()), path);
    }
}

// An entry the user turned off, or a file of the same name that is not this
// program's, is not shown as on, and neither is taken over or deleted.
TEST_F(AutostartTest, AnEntryTurnedOffOrNotOursIsLeftToTheUser) {
    const QString path = QStringLiteral("/opt/sultrix/Sultrix");
    SetStartsAtLogin(path, true);
    const QString file = AutostartFileName(path);
    QFile entry(file);
    ASSERT_TRUE(entry.open(QIODevice::Append));
    entry.write("Hidden=true"); // the last line, without its line end
    entry.close();
    EXPECT_FALSE(StartsAtLogin(path));
    SetStartsAtLogin(path, false);
    EXPECT_TRUE(QFile::exists(file));
    // Turned on again: ours to write.
    SetStartsAtLogin(path, true);
    EXPECT_TRUE(StartsAtLogin(path));

    const QByteArray users = "[Desktop Entry]\nType=Application\nName=My clock\nExec=/usr/bin/xclock\n";
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
    entry.write(users);
    entry.close();
    EXPECT_FALSE(StartsAtLogin(path));
    SetStartsAtLogin(path, false);
    EXPECT_THROW(SetStartsAtLogin(path, true), EInOutError);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), users);
    entry.close();

    // An earlier version's entry for a path with a percent sign, which GLib
    // never started: not shown as on, and ours to replace or remove.
    const QString percent = QStringLiteral("/opt/50%off/Sultrix");
    QFile old(AutostartFileName(percent));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[Desktop Entry]\nType=Application\nName=Sultrix\nExec=\"/opt/50%%off/Sultrix\"\n"
              "X-Sultrix-Autostart=true\n");
    old.close();
    EXPECT_FALSE(StartsAtLogin(percent));
    SetStartsAtLogin(percent, true);
    EXPECT_TRUE(StartsAtLogin(percent));
    SetStartsAtLogin(percent, false);
    EXPECT_FALSE(QFile::exists(AutostartFileName(percent)));
}

TEST_F(AutostartTest, AnEntryThatCannotBeWrittenRaisesNamingIt) {
    // The autostart folder's place is taken by a file.
    QFile blocker(config.filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        SetStartsAtLogin(QStringLiteral("/opt/Sultrix"), true);
        FAIL() << "no failure raised";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("/autostart/sultrix-"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(StartsAtLogin(QStringLiteral("/opt/Sultrix")));
    EXPECT_THROW(SetStartsAtLogin(QStringLiteral("/opt/a\nb/Sultrix"), true), EInOutError);
}

} // namespace
