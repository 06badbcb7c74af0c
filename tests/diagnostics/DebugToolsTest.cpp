#include "diagnostics/DebugTools.h"
#include "diagnostics/LogFile.h"
#include "diagnostics/TraceSink.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

// The volatile after the last call keeps it from becoming a tail call, which
// would name the caller's caller instead.
__attribute__((noinline)) void TwoCallSites() {
    WriteLog(QStringLiteral("first"), llInfo);
    WriteErrorLog(QStringLiteral("second"));
    volatile int after = 0;
    (void)after;
}

TEST(TraceLocation, NamesTheCallSiteAndIsRelativeToTheModule) {
    RecordingTraceSink sink;
    TwoCallSites();
    TwoCallSites();
    ASSERT_EQ(sink.locations.size(), 4u);
    EXPECT_EQ(sink.locations[0], sink.locations[2]);
    EXPECT_EQ(sink.locations[1], sink.locations[3]);
    EXPECT_NE(sink.locations[0], sink.locations[1]);
    // Relative to the executable's start, not an absolute address of a
    // position-independent executable loaded high in memory.
    for (const quintptr location : sink.locations) {
        EXPECT_LT(location, quintptr(0x10000000));
        EXPECT_GT(location, quintptr(0));
    }
}

TEST(LogLevelTexts, AreFourDistinctCharactersEach) {
    std::set<QString> seen;
    for (const QString& text : LogLevelTexts) {
        EXPECT_EQ(text.size(), 4) << text.toStdString();
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), LogLevelTexts.size());
    EXPECT_EQ(LogLevelTexts[llProcStart], QStringLiteral("処理開始"));
    EXPECT_EQ(LogLevelTexts[llException], QStringLiteral("例外　　"));
    EXPECT_EQ(LogLevelTexts[llInfoM], QStringLiteral("情報　Ｍ"));
}

} // namespace
