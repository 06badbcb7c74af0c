#include "platform/Language.h"

#include <gtest/gtest.h>

namespace {

TEST(Language, TheSettingElseTheDesktopsFirstLanguageChooses) {
    struct Case {
        const char* setting;
        QStringList desktop;
        TLanguage chosen;
    };
    const Case cases[] = {
        {"", {"ja-JP"}, TLanguage::Japanese},
        {"", {"ja"}, TLanguage::Japanese},
        {"", {"en-US", "ja-JP"}, TLanguage::English},
        {"", {"de-DE"}, TLanguage::English}, // no German: English serves better than Japanese
        {"", {"vi-VN", "ja"}, TLanguage::English},
        {"", {"C"}, TLanguage::Japanese}, // the C locale names no language
        {"", {"C", "POSIX", "en-GB"}, TLanguage::English},
        {"", {}, TLanguage::Japanese},
        {"ja", {"en-US"}, TLanguage::Japanese},
        {"en", {"ja-JP"}, TLanguage::English},
        {"fr", {"ja-JP"}, TLanguage::Japanese}, // a setting that is neither: the desktop's
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenLanguage(QString::fromLatin1(c.setting), c.desktop), c.chosen)
            << c.setting << " " << c.desktop.join(u',').toStdString();
}

} // namespace
