/*
 * Checks how IniFile reads, edits and replaces an ini file on disk. The file tests name a path in
 * a fresh temporary folder, put raw bytes there where a case needs them, call the reader or
 * writer, and then look at values, bytes or the folder's listing, so layout and left-over files
 * count as much as values. Integer parsing is checked apart from the disk, from a table of texts.
 * Failures are expected as EInOutError, with a message that names the file or the size limit.
 */
#include "platform/IniFile.h"

#include "platform/Exception.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // dir must stay declared above this member: members are initialised in order of declaration,
    // and the path is built from dir. Naming the path creates no file.
    QString path = dir.filePath(QStringLiteral("Sultrix.ini"));
};

TEST_F(IniFileTest, AMissingFileReadsAsDefaultsAndIsNotCreated) {
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("URL", "Today", "dflt"), QStringLiteral("dflt"));
    EXPECT_EQ(ini.ReadInteger("URL", "AreaNo", 9), 9);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, NamesIgnoreCaseAndAPresentEmptyValueIsNotTheDefault) {
    // The bytes start with the UTF-8 byte order mark, which must not become part of the first
    // section's name, or [url] would not be found. Today is present with nothing after the equals
    // sign, so it reads as empty, while Missing gets the default.
    WriteBytes(path, "\xEF\xBB\xBF[url]\r\ntoday=\r\nPointName=高松\r\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("URL", "Today", "dflt"), QString());
    EXPECT_EQ(ini.ReadString("Url", "POINTNAME", "dflt"), QStringLiteral("高松"));
    EXPECT_EQ(ini.ReadString("URL", "Missing", "dflt"), QStringLiteral("dflt"));
}

struct IntegerCase {
    const char* name;
    const char* text;
    bool ok;
    int value;
};
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << c.name;
}

class IniIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniIntegerTest, ReadsDecimalOrHexadecimal) {
    // ParseInteger reports success by its return value and hands the number back through the
    // second argument. -999 is in no row, so a success that leaves the argument unset fails the
    // second check.
    int value = -999;
    EXPECT_EQ(IniFile::ParseInteger(QString::fromLatin1(GetParam().text), value), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_EQ(value, GetParam().value);
    }
}

// 0XfF gives 15 * 16 + 15 = 255, and 99999999999 is refused because it exceeds 2147483647, the
// largest 32-bit int. The value in a refused row is not compared.
INSTANTIATE_TEST_SUITE_P(
    Texts, IniIntegerTest,
    ::testing::Values(IntegerCase{"decimal", "12", true, 12}, IntegerCase{"negative", "-3", true, -3},
                      IntegerCase{"plus", "+7", true, 7}, IntegerCase{"hex", "0x0C", true, 12},
                      IntegerCase{"hexUpper", "0XfF", true, 255}, IntegerCase{"bareHexPrefix", "0x", false, 0},
                      IntegerCase{"letters", "abc", false, 0}, IntegerCase{"empty", "", false, 0},
                      IntegerCase{"onlySign", "-", false, 0}, IntegerCase{"decimalPoint", "1.5", false, 0},
                      IntegerCase{"tooLarge", "99999999999", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, WritesKeepOtherSectionsKeysOrderAndComments) {
    WriteBytes(path, "; placement of the main window\n[TFormMain]\nPlaceShowCmd=1\n"
                     "[URL]\n; the point\nURL=old.html\nAreaNo=9\n");
    IniFile ini(path);
    ini.WriteString("url", "URL", "new.html");
    ini.WriteInteger("URL", "PointNo", 4);
    const QByteArray text = ReadBytes(path);
    const QList<QByteArray> inOrder = {"; placement of the main window",
                                       "[TFormMain]",
                                       "PlaceShowCmd=1",
                                       "[URL]",
                                       "; the point",
                                       "URL=new.html",
                                       "AreaNo=9",
                                       "PointNo=4"};
    // at holds the place of the last match and the next search starts there, so a piece that is
    // present but out of order gives -1 and fails. max keeps that -1 from moving the start back.
    qsizetype at = 0;
    for (const QByteArray& piece : inOrder) {
        const qsizetype found = text.indexOf(piece, at);
        EXPECT_GE(found, at) << piece.constData() << " in\n" << text.constData();
        at = std::max(at, found);
    }
    EXPECT_FALSE(text.contains("old.html"));
    // Layout settles after the first write: writing the same value changes no byte.
    ini.WriteInteger("URL", "PointNo", 4);
    EXPECT_EQ(ReadBytes(path), text);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Several sections in one replace: a new one is added at the end, an old one changed in place.
    ini.WriteSections({{"Window", {{"CloseToTray", "0"}}}, {"TFormMain", {{"PlaceShowCmd", "3"}}}});
    const QByteArray both = ReadBytes(path);
    EXPECT_TRUE(both.contains("[TFormMain]\nPlaceShowCmd=3\n")) << both.constData();
    EXPECT_TRUE(both.endsWith("[Window]\nCloseToTray=0\n")) << both.constData();
    // Undoing the one changed value, which keeps the length, and cutting off the added section
    // must give back the earlier bytes exactly.
    EXPECT_EQ(QByteArray(both).replace("PlaceShowCmd=3", "PlaceShowCmd=1").first(text.size()), text);
}

// A comment after the last key belongs to no key, and is kept all the same.
TEST_F(IniFileTest, ACommentAtTheEndOfTheFileIsKeptOnce) {
    WriteBytes(path, "[URL]\nURL=old.html\n\n; my note\n# and another\n");
    IniFile ini(path);
    ini.WriteString("URL", "URL", "new.html");
    // The closing comments stay last even when a section is added, so [Window] has to go in above
    // them.
    ini.WriteSections({{"Window", {{"CloseToTray", "0"}}}});
    const QByteArray text = ReadBytes(path);
    EXPECT_TRUE(text.contains("URL=new.html")) << text.constData();
    EXPECT_TRUE(text.contains("CloseToTray=0")) << text.constData();
    EXPECT_EQ(text.count("; my note"), 1) << text.constData();
    EXPECT_TRUE(text.endsWith("; my note\n# and another\n")) << text.constData();
}

TEST_F(IniFileTest, AFailedWriteRaisesNamingTheFileAndLeavesItWhole) {
    WriteBytes(path, "[URL]\nURL=old.html\n");
    const QString blocked = dir.filePath(QStringLiteral("dir.ini"));
    // A folder standing at the ini path makes the write fail. Without it the path would merely be
    // missing, and a write there creates the file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dir.ini")));
    IniFile ini(blocked);
    try {
        ini.WriteString("URL", "URL", "x");
        FAIL() << "no failure";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().contains(blocked)) << e.Message().toStdString();
    }
    // A missing file reads as defaults, but a path that exists and cannot be read as a file
    // raises.
    EXPECT_THROW(ini.ReadString("URL", "URL", "d"), EInOutError);
}

// The new file is written in full but cannot take the old one's place.
TEST_F(IniFileTest, AReplaceThatCannotBeCompletedFailsAndKeepsTheOldFile) {
    WriteBytes(path, "[URL]\nPointName=old\n");
    // On Linux an append-only folder takes new entries but lets none be renamed or removed, so a
    // temporary can be created while the final replace is refused.
    if (!SetInodeFlag(dir.path(), FS_APPEND_FL, true))
        GTEST_SKIP() << "this file system cannot make a folder append-only";
    IniFile ini(path);
    bool failed = false;
    try {
        ini.WriteString("URL", "PointName", "new");
    } catch (const EInOutError& e) {
        failed = e.Message().contains(path);
    }
    // The flag has to go before the fixture is destroyed, or the temporary folder could not be
    // emptied.
    SetInodeFlag(dir.path(), FS_APPEND_FL, false);
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadBytes(path), QByteArray("[URL]\nPointName=old\n"));
}

// A replace cut short leaves a temporary of the program's own; the next write
// removes it and nothing else of the user's.
TEST_F(IniFileTest, AWriteRemovesOnlyTheProgramsOwnLeftTemporaries) {
    // A user's file that matches the prefix in another case is the user's.
    const QStringList users = {QStringLiteral("Sultrix.ini.backup"), QStringLiteral("Sultrix.ini.123456"),
                               QStringLiteral(".Sultrix.ini.swp"), QStringLiteral(".Sultrix.ini.SULTRIX-SAVE-mine"),
                               QStringLiteral(".sultrix.ini.sultrix-save-AbC123")};
    for (const QString& name : users)
        WriteBytes(dir.filePath(name), "mine");
    const QString left = dir.filePath(QStringLiteral(".Sultrix.ini.sultrix-save-AbC123"));
    WriteBytes(left, "half");
    IniFile(path).WriteString("URL", "PointName", "new");
    EXPECT_FALSE(QFile::exists(left));
    for (const QString& name : users)
        EXPECT_EQ(ReadBytes(dir.filePath(name)), QByteArray("mine")) << name.toStdString();
    EXPECT_EQ(ReadBytes(path), QByteArray("[URL]\nPointName=new\n"));
    // The replace leaves nothing of its own behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), users.size() + 1);
}

// The limit is exact: a file of 1,048,576 bytes is read, one byte more is not.
TEST_F(IniFileTest, AFileOfExactlyOneMebibyteIsRead) {
    QByteArray exact = "[URL]\nPointName=";
    // The section line and the key take 16 bytes and the newline one, so 1048576 - 17 = 1048559
    // letters fill the file exactly.
    exact.append(QByteArray(IniFile::MaxFileBytes - exact.size() - 1, 'x')).append('\n');
    ASSERT_EQ(exact.size(), 1048576);
    WriteBytes(path, exact);
    EXPECT_EQ(IniFile(path).ReadString("URL", "PointName", "").size(), 1048576 - 17);
    // Position 6 is just after [URL] and its newline, so the key becomes yPointName. The read must
    // raise over the size, not fall back to the default.
    exact.insert(6, 'y');
    WriteBytes(path, exact);
    EXPECT_THROW(IniFile(path).ReadString("URL", "PointName", ""), EInOutError);
}

TEST_F(IniFileTest, AFileOverOneMebibyteIsNotReadAndNotRewritten) {
    QByteArray huge = "[URL]\nPointName=";
    huge.append(QByteArray(IniFile::MaxFileBytes, 'x'));
    WriteBytes(path, huge);
    IniFile ini(path);
    for (const auto& attempt : std::vector<std::function<void()>>{
             [&] { ini.ReadString("URL", "PointName", ""); }, [&] { ini.WriteString("URL", "PointName", "new"); }}) {
        try {
            attempt();
            // ADD_FAILURE does not leave the test, so the write is still tried if the read wrongly
            // succeeds.
            ADD_FAILURE() << "no failure";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("is larger than 1048576 bytes")))
                << e.Message().toStdString();
        }
    }
    EXPECT_EQ(ReadBytes(path).size(), huge.size());
}

} // namespace
