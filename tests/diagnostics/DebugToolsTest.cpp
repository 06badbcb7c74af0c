#include "diagnostics/DebugTools.h"
#include "diagnostics/LogFile.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

// The volatiles keep GetEIP from becoming a tail call, which would name the
// caller's caller instead.
__attribute__((noinline)) std::pair<quintptr, quintptr> TwoCallSites() {
    volatile quintptr first = GetEIP();
    volatile quintptr second = GetEIP();
    return {first, second};
}

TEST(GetEIP, NamesTheCallSiteAndIsRelativeToTheModule) {
    const auto [a1, b] = TwoCallSites();
    const quintptr a2 = TwoCallSites().first;
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1, b);
    // Relative to the executable's start, not an absolute address of a
    // position-independent executable loaded high in memory.
    EXPECT_LT(a1, quintptr(0x10000000));
    EXPECT_GT(a1, quintptr(0));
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
