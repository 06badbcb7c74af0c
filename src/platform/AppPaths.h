#pragma once

#include <QString>

// The running executable's full path. Every file the program keeps beside
// itself derives from this; tests point it at a temporary folder.
QString ExecutablePath();
// The executable's folder, ending in "/".
QString ExecutableFolder();
void SetExecutablePathForTesting(const QString& path);

// The path with the extension of its file name (from the last dot, when the
// name has one after its first character) replaced by extension (".ini").
QString ChangeFileExt(const QString& path, const QString& extension);
