#pragma once

#include <QString>

// The name of the executable section that carries the version texts.
inline constexpr char VersionSectionName[] = ".sultrix_version";

// The text of key (e.g. "FileVersion") in a file's version information, or
// the empty text when the file has none, lacks its translation table or the
// key. Never fails.
QString GetFileVersionValue(const QString& fileName, const QString& key);
