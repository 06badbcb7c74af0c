#include "diagnostics/TraceLines.h"

#include "platform/Exception.h"

#include "support/TestSupport.h"
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TraceLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.FileName = dir.filePath(QStringLiteral("trace.log"));
        log.Open();
    }
    QStringList Messages() {
        QStringList messages;
        for (const QString& line : LogLines(log.FileName))
            if (!line.isEmpty())
                messages.append(line.section(u'\t', 1));
        return messages;
    }

    QTemporaryDir dir;
    TLogFile log;
};

TEST(TraceLineText, PadsTheLocationToEightUpperCaseDigits) {
    EXPECT_EQ(TraceLineText(0xABC, QStringLiteral("TDisComfs.GetURL")),
              QStringLiteral("EIP=00000ABC：TDisComfs.GetURL"));
    EXPECT_EQ(TraceLineText(0x1234ABCDEFull, QString()), QStringLiteral("EIP=1234ABCDEF："));
}

TEST_F(TraceLinesTest, AnErrorLineCarriesTheDescriptionAfterTwoColonsForAnEmptyText) {
    try {
        throw EHttpError(QStringLiteral("HTTP/1.1 404 Not Found"));
    } catch (...) {
        WriteTraceError(log, 0x10, QString());
    }
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("例外　　\tEIP=00000010：：EHttpError がモジュール ")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("HTTP/1.1 404 Not Found.")));
}

TEST_F(TraceLinesTest, ADatabaseEngineErrorAddsOneLinePerEngineError) {
    struct Case {
        std::vector<TDBError> errors;
        int lines;
    };
    const std::vector<TDBError> three = {
        {0x2801, -5, QStringLiteral("locked")}, {0x0000, 0, QString()}, {0xFFFF, 2147483647, QStringLiteral("x")}};
    for (const Case& c : {Case{{}, 1}, Case{three, 4}}) {
        log.Close();
        QFile::remove(log.FileName);
        log.Open();
        try {
            throw EDBEngineError(QStringLiteral("engine"), c.errors);
        } catch (...) {
            WriteTraceError(log, 0x20, QStringLiteral("TIniFileData.Read:engine"));
        }
        ASSERT_EQ(Messages().size(), c.lines);
    }
    const QStringList messages = Messages();
    EXPECT_EQ(messages[1], QStringLiteral("情報　　\tDBError[0]：ErrorCode=10241, Category=40, SubCode=1, "
                                          "NativeError=-5, Message=locked"));
    EXPECT_EQ(messages[3], QStringLiteral("情報　　\tDBError[2]：ErrorCode=65535, Category=255, "
                                          "SubCode=255, NativeError=2147483647, Message=x"));
}

} // namespace
