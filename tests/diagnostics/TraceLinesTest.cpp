/*
 * Checks the text of trace lines directly, and an error line by writing it to a real log file in a
 * temporary folder and reading it back.
 */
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
    // Drops blank lines and each remaining line's first tab-separated field.
    QStringList Messages() {
        QStringList messages;
        for (const QString& line : LogLines(log.FileName))
            if (!line.isEmpty())
                messages.append(line.section(u'\t', 1));
        return messages;
    }

    // Declared before log, so the folder outlives it.
    QTemporaryDir dir;
    TLogFile log;
};

TEST(TraceLineText, PadsTheLocationToEightUpperCaseDigits) {
    EXPECT_EQ(TraceLineText(0xABC, QStringLiteral("TDisComfs.GetURL")),
              QStringLiteral("EIP=00000ABC：TDisComfs.GetURL"));
    // Eight digits is a minimum width: a ten-digit address is written whole.
    EXPECT_EQ(TraceLineText(0x1234ABCDEFull, QString()), QStringLiteral("EIP=1234ABCDEF："));
}

TEST_F(TraceLinesTest, AnErrorLineCarriesTheDescriptionAfterTwoColonsForAnEmptyText) {
    try {
        throw EHttpError(QStringLiteral("HTTP/1.1 404 Not Found"));
    } catch (...) {
        // The exception is not passed in, so this call must stay inside the handler, while the
        // exception is current.
        WriteTraceError(log, 0x10, QString());
    }
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("例外　　\tEIP=00000010：：EHttpError がモジュール ")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("HTTP/1.1 404 Not Found.")));
}

} // namespace
