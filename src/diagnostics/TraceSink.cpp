#include "diagnostics/TraceSink.h"

#include "diagnostics/DebugTools.h"

namespace {
TTraceSink* traceSink = nullptr;
}

void SetTraceSink(TTraceSink* sink) {
    traceSink = sink;
}

TTraceSink* CurrentTraceSink() {
    return traceSink;
}

void WriteLog(const QString& text, TLogLevel level) {
    const quintptr location = ModuleOffset(__builtin_extract_return_addr(__builtin_return_address(0)));
    if (!traceSink)
        return;
    try {
        traceSink->WriteLog(location, text, level);
    } catch (...) {
        // A boundary: tracing never makes the traced operation fail; the sink reports its own trouble.
    }
}

void WriteErrorLog(const QString& text) {
    const quintptr location = ModuleOffset(__builtin_extract_return_addr(__builtin_return_address(0)));
    if (!traceSink)
        return;
    try {
        traceSink->WriteErrorLog(location, text);
    } catch (...) {
        // A boundary, as above.
    }
}
