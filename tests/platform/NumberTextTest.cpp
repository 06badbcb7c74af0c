/*
 * Checks the two directions between text and numbers: TextToNumber, which returns a status with a
 * value, and FormatTenths, which writes one decimal. Both are driven by tables whose rows become
 * separately named tests. Parsing is strict, so text that is only partly a number is refused
 * whole, and the byte overload must agree with the string one. Neither direction may depend on the
 * default locale.
 */
#include "platform/NumberText.h"

#include <QLocale>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The value is compared only in rows whose status is Ok. It is a long double so that a row can
// hold the nearest extended value and be compared exactly, with no tolerance.
struct ParseCase {
    const char* name;
    const char16_t* text;
    ParsedNumber::Status status;
    long double value;
};

// GoogleTest finds this overload by its argument types and prints the row's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class TextToNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TextToNumberTest, ParsesStrictly) {
    const ParseCase& c = GetParam();
    const ParsedNumber number = TextToNumber(QString::fromUtf16(c.text));
    EXPECT_EQ(number.status, c.status);
    if (c.status == ParsedNumber::Ok) {
        EXPECT_EQ(number.value, c.value);
    }
    // The heat-stress files' bytes are read the same way.
    const QString text = QString::fromUtf16(c.text);
    // Only ASCII text has the same bytes in Latin-1 as in the source, so the rows with the cross
    // mark and the full-width digits skip the byte overload. The empty text passes this test and
    // is checked both ways.
    if (std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 0x80; })) {
        // The view points into a temporary array that lives until the end of this statement, which
        // is long enough for the call.
        const ParsedNumber fromBytes = TextToNumber(QByteArrayView(text.toLatin1()));
        EXPECT_EQ(fromBytes.status, number.status);
        EXPECT_EQ(fromBytes.value, number.value);
    }
}

// Spaces around a number are allowed, but not a tab, a space after the sign or anything else left
// over. The range is that of a single although the value is wider: 3.5e38 is above the largest
// single, about 3.4028235e38, and is OutOfRange, while that largest value itself is Ok. Too small
// is no error: 1e-5000 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToNumberTest,
    ::testing::Values(ParseCase{"plain", u"25.3", ParsedNumber::Ok, 25.3L},
                      ParseCase{"integer", u"60", ParsedNumber::Ok, 60.0L},
                      ParseCase{"spacesAround", u"  25.3 ", ParsedNumber::Ok, 25.3L},
                      ParseCase{"plusSign", u"+3", ParsedNumber::Ok, 3.0L},
                      ParseCase{"minusSign", u"-25", ParsedNumber::Ok, -25.0L},
                      ParseCase{"leadingSeparator", u".5", ParsedNumber::Ok, 0.5L},
                      ParseCase{"trailingSeparator", u"7.", ParsedNumber::Ok, 7.0L},
                      ParseCase{"exponent", u"1.5E2", ParsedNumber::Ok, 150.0L},
                      ParseCase{"signedExponent", u"25e-1", ParsedNumber::Ok, 2.5L},
                      ParseCase{"empty", u"", ParsedNumber::NotANumber, 0},
                      ParseCase{"onlySpaces", u"   ", ParsedNumber::NotANumber, 0},
                      ParseCase{"onlySeparator", u".", ParsedNumber::NotANumber, 0},
                      ParseCase{"slashes", u"///", ParsedNumber::NotANumber, 0},
                      ParseCase{"crossMark", u"×", ParsedNumber::NotANumber, 0},
                      ParseCase{"entity", u"&nbsp;", ParsedNumber::NotANumber, 0},
                      ParseCase{"flagAfterNumber", u"25.3)", ParsedNumber::NotANumber, 0},
                      ParseCase{"bracketFlag", u"25.3 ]", ParsedNumber::NotANumber, 0},
                      ParseCase{"twoSeparators", u"1.2.3", ParsedNumber::NotANumber, 0},
                      ParseCase{"exponentWithoutDigits", u"1e", ParsedNumber::NotANumber, 0},
                      ParseCase{"spaceAfterSign", u"- 3", ParsedNumber::NotANumber, 0},
                      ParseCase{"fullWidthDigits", u"２５", ParsedNumber::NotANumber, 0},
                      ParseCase{"hex", u"0x1A", ParsedNumber::NotANumber, 0},
                      ParseCase{"infinityWord", u"inf", ParsedNumber::NotANumber, 0},
                      ParseCase{"tab", u"\t25", ParsedNumber::NotANumber, 0},
                      ParseCase{"aboveSingleRange", u"3.5e38", ParsedNumber::OutOfRange, 0},
                      ParseCase{"belowSingleRange", u"-1e39", ParsedNumber::OutOfRange, 0},
                      ParseCase{"beyondExtendedRange", u"1e5000", ParsedNumber::OutOfRange, 0},
                      ParseCase{"largestSingle", u"3.4028234e38", ParsedNumber::Ok, 3.4028234e38L},
                      ParseCase{"exactlyTheLargestSingle", u"340282346638528859811704183484516925440", ParsedNumber::Ok,
                                340282346638528859811704183484516925440.0L},
                      // Rounded once, as the nearest extended value, whether
                      // short or long.
                      ParseCase{"oneTenth", u"0.1", ParsedNumber::Ok, 0.1L},
                      ParseCase{"manyDecimals", u"22.123456789012345678", ParsedNumber::Ok, 22.123456789012345678L},
                      ParseCase{"nineteenDigits", u"1234567890123456789", ParsedNumber::Ok, 1234567890123456789.0L},
                      ParseCase{"twentyDigits", u"-12345678901234567891", ParsedNumber::Ok, -12345678901234567891.0L},
                      ParseCase{"twentyEightDecimals", u".0000000000000000000000000003", ParsedNumber::Ok,
                                .0000000000000000000000000003L},
                      ParseCase{"tinyIsZeroish", u"1e-5000", ParsedNumber::Ok, 0.0L}),
    [](const auto& info) { return std::string(info.param.name); });

// The pages write 22.0 whatever the reader's locale, and the window shows
// one decimal point beside them.
TEST(TextToNumberLocale, APointWhateverTheLocale) {
    // A default-constructed QLocale copies the current default. That default is shared by the
    // whole process, so it must be put back at the end or later tests would run as German.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TextToNumber(QStringLiteral("25.3")).status, ParsedNumber::Ok);
    EXPECT_EQ(TextToNumber(QStringLiteral("25.3")).value, 25.3L);
    // German writes the decimal separator as a comma, and even then the comma is refused and the
    // point accepted.
    EXPECT_EQ(TextToNumber(QStringLiteral("25,3")).status, ParsedNumber::NotANumber);
    EXPECT_EQ(FormatTenths(73.2L), QStringLiteral("73.2"));
    QLocale::setDefault(saved);
}

struct FormatCase {
    const char* name;
    long double value;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class FormatTenthsTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTenthsTest, FormatsLikeTheHashHashPointZeroPattern) {
    EXPECT_EQ(FormatTenths(GetParam().value), QString::fromLatin1(GetParam().text));
}

// 73.2f widened is about 73.199997, which has to round back to 73.2. 0.25 is exact in binary and
// so a true tie: it goes away from zero to .3, where rounding half to even would give .2. Rounding
// can add a digit, as 99.96 becomes 100.0.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatTenthsTest,
    ::testing::Values(FormatCase{"ordinary", 73.2L, "73.2"}, FormatCase{"wholeNumber", 60.0L, "60.0"},
                      FormatCase{"oneDigit", 5.0L, "5.0"}, FormatCase{"threeDigits", 104.0L, "104.0"},
                      FormatCase{"belowOne", 0.5L, ".5"}, FormatCase{"negative", -9.1L, "-9.1"},
                      FormatCase{"negativeBelowOne", -0.5L, "-.5"}, FormatCase{"zero", 0.0L, ".0"},
                      FormatCase{"singleWidened", static_cast<long double>(73.2f), "73.2"},
                      FormatCase{"singleWidenedHalf", static_cast<long double>(65.3f), "65.3"},
                      FormatCase{"roundsHalfAwayFromZero", 0.25L, ".3"},
                      FormatCase{"roundsNegativeHalfAway", -0.25L, "-.3"},
                      FormatCase{"carriesIntoNewDigit", 99.96L, "100.0"}, FormatCase{"tinyIsZero", 0.004L, ".0"},
                      FormatCase{"tinyRoundsUp", 0.06L, ".1"}, FormatCase{"large", 123456789.0L, "123456789.0"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
