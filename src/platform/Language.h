#pragma once

#include <QString>
#include <QStringList>

// The language the program speaks: Japanese, in which its texts are written,
// or English, into which they are translated. Texts that come from the data
// as published (the ministry's messages), the log and the settings file's
// keys and stored names are never translated.
enum class TLanguage { Japanese, English };

// The setting's language ("ja", "en"); otherwise the desktop's first
// language: Japanese for Japanese, English for any other. A desktop that
// names no language (the C or POSIX locale) gets Japanese.
TLanguage ChosenLanguage(const QString& setting, const QStringList& desktopLanguages);

// Installs the program's translation and Qt's own for the language, in place
// of any installed before, and makes it the default locale.
void InstallLanguage(TLanguage language);

// The language installed; Japanese before any.
TLanguage CurrentLanguage();
