#pragma once

#include <QByteArrayView>
#include <QString>

struct ParsedNumber {
    enum Status { Ok, NotANumber, OutOfRange };
    Status status = NotANumber;
    long double value = 0;
};

// Strict text to number as the observation pages write numbers, whatever the
// user's locale: optional spaces, an optional sign, digits with at most one
// decimal point, an optional
// exponent ("E"/"e", optional sign, digits), optional spaces, nothing else.
// The value is converted in extended precision; one whose magnitude is
// beyond single precision's range is OutOfRange.
ParsedNumber TextToNumber(const QString& text);
// The same for ASCII bytes, as the heat-stress files hold their numbers.
ParsedNumber TextToNumber(QByteArrayView text);

// The "##.0" pattern: every integer digit but no leading zero below 1, a
// decimal point (as the observations are shown), one decimal digit rounded half away from
// zero, a minus sign for a negative value ("73.2", ".5", "-9.1").
QString FormatTenths(long double value);
