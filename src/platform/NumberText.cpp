/*
 * Turns decimal text into extended-precision numbers and writes numbers back with one decimal
 * place, independently of the locale. Reading checks the text while copying it into a canonical
 * ASCII string, which is then converted by a single exact division where possible and by strtold
 * otherwise. Writing works on the decimal digits printf produces, so rounding and carrying are
 * done on characters.
 */
#include "platform/NumberText.h"

#include "platform/CharAt.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <locale.h>
#include <optional>
#include <stdlib.h>
#include <string>

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Copies a run of ASCII digits into out; returns how many there were.
template <class Text> qsizetype TakeDigits(Text text, qsizetype& pos, std::string& out) {
    const qsizetype start = pos;
    while (pos < text.size() && IsDigit(CharAt(text, pos)))
        out.push_back(char(CharAt(text, pos++)));
    return pos - start;
}

template <class Text> void SkipSpaces(Text text, qsizetype& pos) {
    while (pos < text.size() && CharAt(text, pos) == u' ')
        ++pos;
}

template <class Text> void TakeSign(Text text, qsizetype& pos, std::string& out) {
    if (pos < text.size() && (CharAt(text, pos) == u'+' || CharAt(text, pos) == u'-'))
        out.push_back(char(CharAt(text, pos++)));
}

// Up to 19 digits are an exact integer and 10^27 an exact power of ten in
// extended precision, so one division rounds once, to the very value strtold
// gives: most numbers ("22.1") are read without it.
std::optional<long double> ParseShort(const std::string& canonical) {
    constexpr size_t kExactDigits = 19;
    constexpr int kExactPowerOfTen = 27;
    std::uint64_t mantissa = 0;
    size_t digits = 0;
    int decimals = 0;
    bool afterPoint = false;
    for (const char c : canonical) {
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            // Leading zeros count as digits too. Nineteen nines are still below 2^64, so the
            // mantissa cannot overflow.
            if (++digits > kExactDigits)
                return std::nullopt;
            mantissa = mantissa * 10 + std::uint64_t(c - '0');
            decimals += afterPoint ? 1 : 0;
        } else if (c != '+' && c != '-') {
            return std::nullopt; // an exponent
        }
    }
    if (decimals > kExactPowerOfTen)
        return std::nullopt;
    long double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // "22.1" arrives here as mantissa 221 with one decimal, so it is 221 / 10.
    const long double magnitude = static_cast<long double>(mantissa) / scale;
    return canonical.front() == '-' ? -magnitude : magnitude;
}

long double ParseCanonical(const std::string& canonical, bool& overflow) {
    overflow = false;
    if (const std::optional<long double> value = ParseShort(canonical))
        return *value;
    // Made once and kept for later calls; with it strtold_l takes the point as decimal separator
    // whatever locale the process has set.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // strtold leaves errno alone on success, so an old ERANGE would otherwise be taken for this
    // number's. ERANGE also reports underflow, hence the test for infinity: a number too small is
    // still accepted.
    errno = 0;
    const long double value = strtold_l(canonical.c_str(), nullptr, cLocale);
    overflow = errno == ERANGE && std::isinf(value);
    return value;
}

// The helpers share pos as a cursor, and the whole text must be used up. Spaces may stand only at
// the ends, and digits on one side of the point are enough: " +.5 " and "5." are read, "- 5", "."
// and "1e" are not.
template <class Text> ParsedNumber ParseNumber(Text text) {
    std::string canonical;
    qsizetype pos = 0;

    SkipSpaces(text, pos);
    TakeSign(text, pos, canonical);
    qsizetype digits = TakeDigits(text, pos, canonical);
    // The pages write a point whatever the reader's locale.
    if (pos < text.size() && CharAt(text, pos) == u'.') {
        ++pos;
        canonical.push_back('.');
        digits += TakeDigits(text, pos, canonical);
    }
    if (digits == 0)
        return {};
    if (pos < text.size() && (CharAt(text, pos) == u'E' || CharAt(text, pos) == u'e')) {
        ++pos;
        canonical.push_back('e');
        TakeSign(text, pos, canonical);
        if (TakeDigits(text, pos, canonical) == 0)
            return {};
    }
    SkipSpaces(text, pos);
    if (pos != text.size())
        return {};

    bool overflow = false;
    const long double value = ParseCanonical(canonical, overflow);
    // The limit is that of a float, though the value stays in extended precision: "1e39" is out of
    // range.
    if (overflow || std::fabs(value) > FLT_MAX)
        return {ParsedNumber::OutOfRange, 0};
    return {ParsedNumber::Ok, value};
}

} // namespace

ParsedNumber TextToNumber(const QString& text) {
    return ParseNumber(QStringView(text));
}

ParsedNumber TextToNumber(QByteArrayView text) {
    return ParseNumber(text);
}

QString FormatTenths(long double value) {
    if (!std::isfinite(value))
        return QString::number(double(value));

    // 18 significant decimal digits, as extended precision carries them,
    // then rounded at the first decimal place.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    int integerDigits = exponent + 1; // digits before the decimal point
    // Counts the digits to keep, up to the first decimal. For 22.1 the digits are "2210…" with
    // exponent 1, so integerDigits is 2 and keep is 3, leaving "221".
    const int keep = integerDigits + 1;
    // Values below 0.01 land here and can only round to zero.
    if (keep < 0) {
        digits.assign(1, '0');
        integerDigits = 0;
    } else {
        const bool roundUp = keep < int(digits.size()) && digits[keep] >= '5';
        digits.resize(std::max(keep, 0), '0');
        if (roundUp) {
            // The carry runs left through nines: 9.96 keeps "99", which turns to "00", and the
            // inserted 1 makes "100" with two integer digits, "10.0".
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++integerDigits;
            }
        }
        if (integerDigits < 0) { // e.g. 0.05 → ".1": only the decimal digit is left
            digits = std::string(size_t(-integerDigits), '0') + digits;
            integerDigits = 0;
        }
    }

    std::string integerPart = digits.substr(0, size_t(integerDigits));
    const char decimal = digits.size() > size_t(integerDigits) ? digits[integerDigits] : '0';
    // Zeros in front are dropped entirely, so 0.5 gives ".5".
    const size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? std::string() : integerPart.substr(firstNonZero);

    // A negative value that rounds to zero loses its sign: -0.04 gives ".0".
    const bool isZero = integerPart.empty() && decimal == '0';
    QString result;
    if (value < 0 && !isZero)
        result += u'-';
    result += QString::fromLatin1(integerPart);
    // A point, as the observations beside it are written.
    result += u'.';
    result += QChar(decimal);
    return result;
}
