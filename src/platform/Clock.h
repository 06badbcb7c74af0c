#pragma once

#include <QDateTime>
#include <functional>

// The one place the program reads the time of day, so that a test can set it.
class TClock {
public:
    static QDateTime NowUtc();
    // A test's clock; an empty function gives the machine's back.
    static void SetForTesting(std::function<QDateTime()> now);
};
