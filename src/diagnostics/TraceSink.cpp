#include "diagnostics/TraceSink.h"

namespace {
TTraceSink* traceSink = nullptr;
}

void SetTraceSink(TTraceSink* sink) {
    traceSink = sink;
}

TTraceSink* CurrentTraceSink() {
    return traceSink;
}

void WriteLog(quintptr location, const QString& text, TLogLevel level) {
    if (!traceSink)
        return;
    try {
        traceSink->WriteLog(location, text, level);
    } catch (...) {
        // A boundary: tracing never makes the traced operation fail; the sink reports its own trouble.
    }
}

void WriteErrorLog(quintptr location, const QString& text) {
    if (!traceSink)
        return;
    try {
        traceSink->WriteErrorLog(location, text);
    } catch (...) {
        // A boundary, as above.
    }
}
