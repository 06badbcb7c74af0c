/*
 * Checks a folder of kept files in which a body is stored under a service address, a station and a
 * file name, and is read back only under the same three. The tests call Keep, then look at the
 * disk directly or change it behind the object's back, and see what Read or Sweep makes of it.
 * Damaged files, names that point outside the folder and a folder that cannot be written all have
 * to end in a plain false, not in wrong data. Problem and the Said callback carry the trouble with
 * the folder itself.
 */
#include "platform/KeptFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kBase = QStringLiteral("http://127.0.0.1:8080/bosai/amedas/");

class KeptFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Folder() const { return dir.path() + u'/'; }
    QString PathOf(const QString& station, const QString& name) const {
        return Folder() + QStringLiteral("127.0.0.1_8080_bosai_amedas/") + station + u'/' + name;
    }
};

TEST_F(KeptFilesTest, AKeptFileReadsBackAsWrittenAndOnlyForItsOwnServiceAndStation) {
    TKeptFiles kept(Folder());
    const QByteArray body = QByteArrayLiteral("{\"20260725000000\":{\"temp\":[27.1,0]}}\n");
    ASSERT_TRUE(kept.Keep(kBase, QStringLiteral("72086"), QStringLiteral("20260725_00.json"), body));
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("72086"), QStringLiteral("20260725_00.json"))));

    EXPECT_EQ(kept.Read(kBase, QStringLiteral("72086"), QStringLiteral("20260725_00.json")), body);
    // Another program's folder object reads what this one kept.
    EXPECT_EQ(TKeptFiles(Folder()).Read(kBase, QStringLiteral("72086"), QStringLiteral("20260725_00.json")), body);
    EXPECT_FALSE(kept.Read(kBase, QStringLiteral("62078"), QStringLiteral("20260725_00.json")));
    // Only the port differs from kBase, yet nothing may be found: the port is part of the
    // service's folder name.
    EXPECT_FALSE(kept.Read(QStringLiteral("http://127.0.0.1:8081/bosai/amedas/"), QStringLiteral("72086"),
                           QStringLiteral("20260725_00.json")));
    // An empty body is a file too.
    ASSERT_TRUE(kept.Keep(kBase, QStringLiteral("72086"), QStringLiteral("empty.json"), QByteArray()));
    EXPECT_EQ(kept.Read(kBase, QStringLiteral("72086"), QStringLiteral("empty.json")), QByteArray());
}

TEST_F(KeptFilesTest, ADamagedOrTruncatedFileIsDroppedNotRead) {
    const QByteArray body = QByteArray(3000, 'x') + "end";
    // Each damage function gets the stored bytes and returns what is put back in their place. The
    // changed byte leaves the length as it was, so a length check alone would miss it.
    struct Case {
        const char* what;
        std::function<QByteArray(const QByteArray&)> damage;
    } cases[] = {
        {"truncated", [](const QByteArray& file) { return file.left(file.size() - 10); }},
        {"one byte changed", [](QByteArray file) { return file.replace(file.size() - 2, 1, "X"); }},
        {"longer", [](const QByteArray& file) { return file + "more"; }},
        {"no header", [&](const QByteArray&) { return QByteArray(body); }},
        {"empty", [](const QByteArray&) { return QByteArray(); }},
    };
    for (const Case& c : cases) {
        TKeptFiles kept(Folder());
        ASSERT_TRUE(kept.Keep(kBase, QStringLiteral("72086"), QStringLiteral("a.json"), body));
        const QString path = PathOf(QStringLiteral("72086"), QStringLiteral("a.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray damaged = c.damage(file.readAll());
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        // Closing flushes the buffered bytes to the file; without it Read could meet an unfinished
        // one.
        file.close();

        EXPECT_FALSE(kept.Read(kBase, QStringLiteral("72086"), QStringLiteral("a.json"))) << c.what;
        // Read has a side effect here: a file that fails its check is deleted as well as refused.
        EXPECT_FALSE(QFile::exists(path)) << c.what;
    }
}

TEST_F(KeptFilesTest, NamesThatWouldLeaveTheFolderAreNeitherKeptNorRead) {
    TKeptFiles kept(Folder());
    for (const auto& [station, name] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral(".."), QStringLiteral("a.json")},
             {QStringLiteral("72086"), QStringLiteral("../a.json")},
             {QStringLiteral("72086/.."), QStringLiteral("a.json")},
             {QStringLiteral(""), QStringLiteral("a.json")},
             {QStringLiteral("72086"), QStringLiteral(".hidden")},
         }) {
        EXPECT_FALSE(kept.Keep(kBase, station, name, "x")) << qPrintable(station + u' ' + name);
        EXPECT_FALSE(kept.Read(kBase, station, name));
    }
    // A refused name leaves no trace: not even the folders for the service and station are made.
    // Nor does it count as a problem with the folder.
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(kept.Problem().isEmpty());
    // No folder keeps nothing, and says nothing of it.
    TKeptFiles none{QString()};
    EXPECT_FALSE(none.Keep(kBase, QStringLiteral("72086"), QStringLiteral("a.json"), "x"));
    EXPECT_TRUE(none.Problem().isEmpty());
}

TEST_F(KeptFilesTest, AFolderThatCannotBeWrittenKeepsNothingAndSaysSoOnce) {
    // A file where the folder should be: even root cannot write under it.
    QFile blocker(dir.path() + QStringLiteral("/cache"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TKeptFiles kept(dir.path() + QStringLiteral("/cache/"));
    QStringList said;
    kept.Said = [&](const QString& problem) { said.append(problem); };

    EXPECT_FALSE(kept.Keep(kBase, QStringLiteral("72086"), QStringLiteral("a.json"), "x"));
    EXPECT_FALSE(kept.Keep(kBase, QStringLiteral("72086"), QStringLiteral("b.json"), "y"));
    EXPECT_FALSE(kept.Read(kBase, QStringLiteral("72086"), QStringLiteral("a.json")));
    // Two failed writes and a read give a single report. This is an ASSERT because said[0] below
    // needs an entry.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("cache"))) << qPrintable(said[0]);
    EXPECT_FALSE(kept.Problem().isEmpty());
}

TEST_F(KeptFilesTest, TheSweepRemovesOldFilesAndThenTheOldestWhileTheFolderIsTooBig) {
    TKeptFiles kept(Folder());
    kept.MaxBytes = 10'000;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray body(3000, 'b');
    // Ages in days: 41 and 40.5 are too old; of the rest, the folder holds three files' worth.
    const std::vector<std::pair<QString, double>> files = {
        {QStringLiteral("a41"), 41}, {QStringLiteral("b40.5"), 40.5}, {QStringLiteral("c39"), 39},
        {QStringLiteral("d20"), 20}, {QStringLiteral("e10"), 10},     {QStringLiteral("f1"), 1},
    };
    for (const auto& [name, days] : files) {
        ASSERT_TRUE(kept.Keep(kBase, QStringLiteral("72086"), name, body));
        QFile file(PathOf(QStringLiteral("72086"), name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The sweep goes by modification time, not by the order of keeping, so this gives a file
        // its listed age: 40.5 days is 3,499,200 seconds before now.
        ASSERT_TRUE(file.setFileTime(now.addSecs(qint64(-days * 86400)), QFileDevice::FileModificationTime));
    }
    // The two files past the age limit go first, which leaves four of about 3.1 kB, or 12.4 kB,
    // above MaxBytes. Dropping c39 gives 9.3 kB, already under 10 kB but still over the 7.5 kB
    // target, so d20 goes too and 6.2 kB remains.
    kept.Sweep(now);

    QStringList left;
    for (const auto& [name, days] : files)
        if (QFile::exists(PathOf(QStringLiteral("72086"), name)))
            left.append(name);
    // 4 files of ~3.1 kB are above 10 kB: the oldest go until 7.5 kB is not passed.
    EXPECT_EQ(left, (QStringList{QStringLiteral("e10"), QStringLiteral("f1")}));
}

} // namespace
