/*
 * Checks the log component against real files in a temporary folder: the line format, when bytes
 * reach the disk, open modes and locking, how exceptions are described, and how an overlong log is
 * cut down. The fixture provides a fresh folder and a closed TLogFile with its name set. A test
 * sets properties, calls Open itself and reads the file back from disk, so text still waiting in
 * the component's buffer is not seen. The compaction cases reuse that fixture with a table of
 * sizes and write the old log by hand before calling Compact.
 */
#include "diagnostics/LogFile.h"

#include "platform/Exception.h"

#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Lines of "line NNN ..." padded to 20 bytes each, CR LF ended.
QByteArray NumberedLines(int count) {
    QByteArray bytes;
    // The parts add up to 5 + 3 + 10 + 2 = 20 bytes as long as i stays below 1000, because
    // rightJustified pads here but does not cut. The size checks count on it.
    for (int i = 0; i < count; ++i)
        bytes += QByteArray("line ") + QByteArray::number(i).rightJustified(3, '0') + QByteArray(10, 'x') + "\r\n";
    return bytes;
}

// Matches only the shape of a stamp, 17 characters; its value is checked in
// TheStampIsTheLocalTimeOfWriting.
QString Stamp() {
    return QStringLiteral(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)");
}

class LogFileTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }
    QString Text() const { return QString::fromUtf8(ReadBytes(log.FileName)); }

    // Declared before log, so that log is destroyed first, while its folder still exists.
    QTemporaryDir dir;
    TLogFile log;

    void SetUp() override { log.FileName = PathOf(QStringLiteral("20261216.log")); }
};

TEST_F(LogFileTest, AClosedComponentWritesNothingAndRaisesNothing) {
    EXPECT_NO_THROW(log.WriteLine(QStringLiteral("x"), llInfo));
    EXPECT_NO_THROW(log.WriteException(QStringLiteral("x")));
    EXPECT_NO_THROW(log.Close());
    EXPECT_FALSE(QFile::exists(log.FileName));
}

// The blank line belongs to the llStart entry: a new file that begins with an llInfo entry has
// none, as the byte counts of the buffer test show. An empty message still gets its second tab.
TEST_F(LogFileTest, ANewFileStartsWithAnEmptyLineBeforeTheStartLine) {
    log.Open();
    log.WriteLine(QStringLiteral("/opt/Sultrix/Sultrix"), llStart);
    log.WriteLine(QStringLiteral("caption"), llInfo);
    log.WriteLine(QString(), llProcEnd);
    const QRegularExpression expected(
        QStringLiteral("^\r\n%1\t起動　　\t/opt/Sultrix/Sultrix\r\n%1\t情報　　\tcaption\r\n"
                       "%1\t処理終了\t\r\n$")
            .arg(Stamp()));
    EXPECT_TRUE(expected.match(Text()).hasMatch()) << Text().toStdString();
}

TEST_F(LogFileTest, TheStampIsTheLocalTimeOfWriting) {
    log.Open();
    const QDateTime before = QDateTime::currentDateTime();
    log.WriteLine(QStringLiteral("now"), llInfo);
    const QDateTime after = QDateTime::currentDateTime();
    const QString line = Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).value(0);
    QDateTime written = QDateTime::fromString(line.section(u'\t', 0, 0), QStringLiteral("yy/MM/dd HH:mm:ss"));
    // The two-digit year is read as 19xx, so whole centuries are added: 2026 is written as 26 and
    // read as 1926, and 20 − 19 gives 100 years.
    written = written.addYears(100 * (before.date().year() / 100 - written.date().year() / 100));
    // The stamp has no milliseconds, so the lower bound drops them too: a line written at
    // 12:00:05.700 is stamped 12:00:05.
    EXPECT_GE(written, before.addMSecs(-before.time().msec())) << line.toStdString();
    EXPECT_LE(written, after) << line.toStdString();
}

TEST_F(LogFileTest, LinesAreInTheFileAtOnceWithAutoFlush) {
    log.Open();
    log.WriteLine(QStringLiteral("a"), llInfo);
    EXPECT_TRUE(Text().endsWith(QStringLiteral("\ta\r\n")));
}

// A line is 17 bytes of stamp, a tab, four level characters of three bytes, a tab, 7 bytes of
// message and CR LF: 40 in all. With a size of 200, five lines fill the buffer exactly and still
// wait; the sixth, making 240, brings the first bytes to the file. A size of 0 does not mean
// unbuffered: three lines (120 bytes) wait and the fourth (160) shows.
TEST_F(LogFileTest, WithoutAutoFlushLinesWaitInTheBufferUntilItIsFullOrClosed) {
    struct Case {
        quint16 bufferSize;
        int linesBeforeBytesAppear; // each line is 40 bytes
    };
    for (const Case c : {Case{0, 4}, Case{200, 6}}) {
        SCOPED_TRACE(c.bufferSize);
        // The default mode appends, so the previous pass's file must go for the counts to start
        // from zero.
        QFile::remove(log.FileName);
        log.AutoFlush = false;
        log.BufferSize = c.bufferSize;
        log.Open();
        int lines = 0;
        // The bound of 100 turns a buffer that never empties into a failed count instead of an
        // endless loop.
        while (ReadBytes(log.FileName).isEmpty() && lines < 100) {
            log.WriteLine(QStringLiteral("0123456"), llInfo);
            ++lines;
        }
        EXPECT_EQ(lines, c.linesBeforeBytesAppear);
        log.Close();
        EXPECT_EQ(ReadBytes(log.FileName).size(), 40 * lines);
    }
}

TEST_F(LogFileTest, AppendAddsAfterTheOldLastLineAndOverWriteEmpties) {
    WriteBytes(log.FileName, "old line\r\n");
    log.Open();
    log.WriteLine(QStringLiteral("new"), llInfo);
    log.Close();
    EXPECT_TRUE(Text().startsWith(QStringLiteral("old line\r\n")));
    EXPECT_TRUE(Text().endsWith(QStringLiteral("\tnew\r\n")));

    log.OpenMode = omOverWrite;
    log.Open();
    // Overwriting happens in Open itself: the file is empty before a line is written.
    EXPECT_EQ(ReadBytes(log.FileName), QByteArray());
}

TEST_F(LogFileTest, OpeningTwiceDoesNothing) {
    log.Open();
    log.WriteLine(QStringLiteral("a"), llInfo);
    EXPECT_NO_THROW(log.Open());
    log.WriteLine(QStringLiteral("b"), llInfo);
    // Two line feeds show that the second Open neither emptied the file nor added a line.
    EXPECT_EQ(Text().count(u'\n'), 2);
}

TEST_F(LogFileTest, OpeningInAMissingFolderFailsAndStaysClosed) {
    log.FileName = PathOf(QStringLiteral("Log/20261216.log"));
    try {
        log.Open();
        FAIL() << "no failure";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), ENOENT);
    }
    EXPECT_FALSE(log.Opened());
    EXPECT_NO_THROW(log.WriteLine(QStringLiteral("x"), llInfo));
}

// The lock conflicts even between two components of one process, and Close releases it.
// QProcess::execute returns a negative number when the flock tool cannot be started, so 1 does
// stand for a refused lock.
TEST_F(LogFileTest, AnOpenLogCannotBeOpenedAgainInThisOrAnotherProcess) {
    log.Open();
    TLogFile second;
    second.FileName = log.FileName;
    EXPECT_THROW(second.Open(), EInOutError);
    EXPECT_FALSE(second.Opened());
    // util-linux flock exits 1 when it cannot take the lock at once.
    EXPECT_EQ(QProcess::execute(QStringLiteral("flock"), {QStringLiteral("-n"), log.FileName, QStringLiteral("true")}),
              1);
    log.Close();
    EXPECT_NO_THROW(second.Open());
}

struct BreakCase {
    const char* name;
    QString message;
    QString written;
};
// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplaceLineBreaksTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(ReplaceLineBreaksTest, EveryBreakBecomesTwoSpaces) {
    EXPECT_EQ(TLogFile::ReplaceLineBreaks(GetParam().message), GetParam().written);
}

// CR LF is one break and gives two spaces, while LF CR is two breaks and gives four. The names
// become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Messages, ReplaceLineBreaksTest,
                         ::testing::Values(BreakCase{"crlf", "a\r\nb", "a  b"}, BreakCase{"loneLf", "a\nb", "a  b"},
                                           BreakCase{"loneCr", "a\rb", "a  b"},
                                           BreakCase{"lfThenCr", "a\n\rb", "a    b"},
                                           BreakCase{"tabsStay", "a\tb", "a\tb"},
                                           BreakCase{"trailing", "a\r\n", "a  "}),
                         [](const auto& info) { return std::string(info.param.name); });

// Outside a catch block the text is only ExceptObject=nil; inside one it gives the class, the
// module, eight hex digits and the message. The two spaces before the message remain when it is
// empty, as in the third line.
TEST_F(LogFileTest, WriteExceptionDescribesTheFailureBeingHandled) {
    log.Open();
    log.WriteException(QStringLiteral("x"));
    try {
        throw EListError::IndexOutOfRange(3);
    } catch (...) {
        log.WriteException(QStringLiteral("y"));
    }
    try {
        throw Exception(QString());
    } catch (...) {
        log.WriteException(QStringLiteral("z"));
    }
    const QStringList lines = Text().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\t例外　　\tx：ExceptObject=nil.")));
    const QRegularExpression described(
        QStringLiteral("\ty：EListError がモジュール test_diagnostics の [0-9A-F]{8} で発生しました。  "
                       "リストのインデックスが範囲を超えています \\(3\\)\\.$"));
    EXPECT_TRUE(described.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("で発生しました。  "))) << lines[2].toStdString();
}

TEST_F(LogFileTest, GetExceptionTextIsEmptyOutsideAHandlerAndCutAt4096) {
    EXPECT_EQ(TLogFile::GetExceptionText(), QString());
    try {
        throw Exception(QString(5000, u'a'));
    } catch (...) {
        EXPECT_EQ(TLogFile::GetExceptionText().size(), 4096);
    }
}

// ------------------------------------------------------------ compaction

struct CompactCase {
    const char* name;
    int fileLines; // 20 bytes each
    // 0 turns compaction off.
    quint32 compactSize;
    // The size at which cutting starts; with 0, a file larger than compactSize is cut.
    quint32 limitSize;
    bool cut;
};
void PrintTo(const CompactCase& c, std::ostream* os) {
    *os << c.name;
}

class CompactTest : public LogFileTest, public ::testing::WithParamInterface<CompactCase> {};

TEST_P(CompactTest, KeepsATailThatStartsAtALineStart) {
    const CompactCase& c = GetParam();
    const QByteArray original = NumberedLines(c.fileLines);
    WriteBytes(log.FileName, original);
    log.CompactSize = c.compactSize;
    log.LimitSize = c.limitSize;
    log.Compact();
    const QByteArray kept = ReadBytes(log.FileName);
    if (!c.cut) {
        EXPECT_EQ(kept, original);
        return;
    }
    // The cut falls at size − CompactSize; what follows the next line feed stays.
    const qsizetype cutAt = original.size() - c.compactSize;
    const qsizetype lineFeed = original.indexOf('\n', cutAt);
    EXPECT_EQ(kept, original.mid(lineFeed + 1));
    EXPECT_LT(kept.size(), qsizetype(c.compactSize));
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("20261216.___"))));
}

// 300 bytes do not exceed a size of 300 and stay; 3000 bytes exceed 1000 but not the limit of 5000
// and stay; 5000 bytes just reach the limit and are cut to 980.
INSTANTIATE_TEST_SUITE_P(Sizes, CompactTest,
                         ::testing::Values(CompactCase{"overCompactSize", 50, 300, 0, true},
                                           CompactCase{"exactlyCompactSize", 15, 300, 0, false},
                                           CompactCase{"belowLimit", 150, 1000, 5000, false},
                                           CompactCase{"atLimit", 250, 1000, 5000, true},
                                           CompactCase{"compactionOff", 50, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogFileTest, NoLineFeedAfterTheCutLeavesAnEmptyLog) {
    WriteBytes(log.FileName, QByteArray(1000, 'x'));
    log.CompactSize = 300;
    log.Compact();
    EXPECT_EQ(ReadBytes(log.FileName), QByteArray());
}

TEST_F(LogFileTest, CompactWithoutAFileDoesNothing) {
    log.CompactSize = 10;
    EXPECT_NO_THROW(log.Compact());
    EXPECT_FALSE(QFile::exists(log.FileName));
}

TEST_F(LogFileTest, AutoCompactKeepsTheOpenLogShortAndWritable) {
    log.CompactSize = 200;
    log.AutoCompact = true;
    log.Open();
    for (int i = 0; i < 40; ++i)
        log.WriteLine(QStringLiteral("message %1").arg(i), llInfo);
    EXPECT_TRUE(log.Opened());
    const QString text = Text();
    // Forty lines of 42 or 43 bytes make 1710, so this holds only if compaction also runs between
    // writes.
    EXPECT_LT(text.toUtf8().size(), 200);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\tmessage 39\r\n")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("^%1\t").arg(Stamp()))));
}

TEST_F(LogFileTest, AFailedCompactionReopensAndLeavesTheLogReadable) {
    log.CompactSize = 100;
    WriteBytes(log.FileName, NumberedLines(20));
    log.Open(); // compacts on open
    // Opening cut the 400 bytes to 80, and this line's 39 make 119, over the 100, so the next
    // Compact has something to cut. The blocking folder comes only after Open, whose own
    // compaction must succeed.
    log.WriteLine(QStringLiteral("before"), llInfo);
    // A scratch name that cannot be deleted makes the next compaction fail.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("20261216.___/inner")));
    EXPECT_THROW(log.Compact(), EOSError);
    EXPECT_TRUE(log.Opened());
    log.WriteLine(QStringLiteral("after"), llInfo);
    const QString text = Text();
    EXPECT_TRUE(text.contains(QStringLiteral("\tbefore\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\tafter\r\n")));
}

} // namespace
