/*
 * Picks the interface language and switches the running application to it. The state lives in the
 * application rather than here: translators are children of qApp, found again by object name, and
 * the chosen language is the default QLocale, which CurrentLanguage reads back. An application
 * object must therefore exist before a language is installed.
 */
#include "platform/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const char* const kTranslatorNames[] = {"SultrixTranslation", "QtTranslation"};

void RemoveTranslators() {
    for (const char* name : kTranslatorNames)
        if (auto* translator = qApp->findChild<QTranslator*>(QString::fromLatin1(name))) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
}

void AddTranslator(const char* name, const QString& file, const QString& folder) {
    auto* translator = new QTranslator(qApp);
    translator->setObjectName(QString::fromLatin1(name));
    // A file that does not load installs nothing, so texts stay as they are in the source;
    // InstallLanguage sets the locale all the same.
    if (translator->load(file, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

TLanguage ChosenLanguage(const QString& setting, const QStringList& desktopLanguages) {
    if (setting == u"ja")
        return TLanguage::Japanese;
    if (setting == u"en")
        return TLanguage::English;
    for (const QString& language : desktopLanguages) {
        if (language.isEmpty() || language == u"C" || language == u"POSIX")
            continue;
        // The first entry that names a language decides: "C", "en_US", "ja_JP" gives English. The
        // prefix test takes "ja" and "ja_JP" alike.
        return language.startsWith(u"ja") ? TLanguage::Japanese : TLanguage::English;
    }
    return TLanguage::Japanese;
}

void InstallLanguage(TLanguage language) {
    // Removing first leaves at most one translator per name, which the search by name relies on.
    RemoveTranslators();
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == TLanguage::English) {
        AddTranslator(kTranslatorNames[0], QStringLiteral("sultrix_en"), QStringLiteral(":/i18n"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Japan));
    } else {
        // Qt's own words (a text field's menu) in Japanese too.
        AddTranslator(kTranslatorNames[1], QStringLiteral("qtbase_ja"), qtFolder);
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    }
}

TLanguage CurrentLanguage() {
    return QLocale().language() == QLocale::English ? TLanguage::English : TLanguage::Japanese;
}
