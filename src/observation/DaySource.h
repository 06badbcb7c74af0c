#pragma once

#include "observation/DayReadings.h"

#include <QObject>

class TIniFileData;

// One way of reading a station's today and yesterday. A read ends with
// Finished, always emitted from the event loop, and its Result.
class TDaySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts a read for the settings as they are now. For settings that name
    // nothing this source can read, asks nothing and gives the reason.
    virtual QString StartFor(const TIniFileData& settings) = 0;
    // Drops the read under way; nothing is emitted for it.
    virtual void Abandon() = 0;
    // Of the last finished read.
    virtual TDayReadings Result() const = 0;

signals:
    void Finished();
};
