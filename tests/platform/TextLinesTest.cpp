/*
 * Checks that bytes break into the same lines by two routes: DecodeUtf8Lines on the whole body,
 * and SplitLines on the raw bytes with each piece decoded afterwards. One table of cases feeds
 * both checks, so a rule changed in just one of the two functions shows up as a failure.
 */
#include "platform/TextLines.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

struct LinesCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeUtf8LinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(DecodeUtf8LinesTest, SplitsAtEveryKindOfLineBreak) {
    EXPECT_EQ(DecodeUtf8Lines(GetParam().bytes), GetParam().lines);
    // Bytes split by the same rule, before they are decoded.
    QStringList fromBytes;
    // A new decoder for each line carries no state over, and ConvertInitialBom keeps a leading
    // U+FEFF as a character, which the bomStays case needs.
    for (const QByteArrayView line : SplitLines(QByteArrayView(GetParam().bytes)))
        fromBytes.append(QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(line));
    EXPECT_EQ(fromBytes, GetParam().lines);
}

// "a\n\rb" gives a, an empty line and b, while a break at the very end opens no further line.
INSTANTIATE_TEST_SUITE_P(
    Bodies, DecodeUtf8LinesTest,
    ::testing::Values(LinesCase{"empty", "", {}}, LinesCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
                      LinesCase{"loneCr", "a\rb", {"a", "b"}}, LinesCase{"loneLf", "a\nb\n", {"a", "b"}},
                      LinesCase{"lfThenCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                      LinesCase{"emptyLinesKept", "a\r\n\r\nb", {"a", "", "b"}},
                      LinesCase{"noFinalBreak", "a\r\nb", {"a", "b"}},
                      LinesCase{"bomStays", "\xEF\xBB\xBFx\n", {QString(QChar(0xFEFF)) + u'x'}},
                      LinesCase{"japanese", "\xE6\x99\x82\xE5\x88\xBB\r\n", {QStringLiteral("時刻")}},
                      LinesCase{"invalidBytesReplaced", "a\xFF\n", {QStringLiteral("a\uFFFD")}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
