#pragma once

#include <QString>

// The running executable's full path. Every file the program keeps beside
// itself derives from this; tests point it at a temporary folder.
QString ExecutablePath();
// The executable's folder, ending in "/". The catalogue is read from here.
QString ExecutableFolder();

// Where the program keeps the files it writes, each ending in "/": beside the
// executable when its folder is writable (a portable program folder);
// otherwise the user's configuration folder for the settings and placement
// files and the user's data folder for Log/, both made when missing. Decided
// once for the executable path.
QString ConfigFolder();
QString DataFolder();
void SetExecutablePathForTesting(const QString& path);

// The path with the extension of its file name (from the last dot, when the
// name has one after its first character) replaced by extension (".ini").
QString ChangeFileExt(const QString& path, const QString& extension);
