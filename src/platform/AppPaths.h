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
// once for the executable path. A settings file beside an executable whose
// folder cannot be written is copied to the configuration folder then, unless
// one is there already, so that its settings stay.
QString ConfigFolder();
QString DataFolder();
// That settings file beside the executable, which the program reads and
// writes no longer; empty when there is none.
QString UnwritableSettingsBeside();
// Whether a file can be made in the folder: what access() says is not
// enough for root, an immutable folder or a read-only file system.
bool IsWritableFolder(const QString& folder);
void SetExecutablePathForTesting(const QString& path);
// Where finished service files are kept between runs, ending in "/": the
// user's cache folder, not made until a file is kept.
QString KeptFilesFolder();
void SetKeptFilesFolderForTesting(const QString& folder);

// The path with the extension of its file name (from the last dot, when the
// name has one after its first character) replaced by extension (".ini").
QString ChangeFileExt(const QString& path, const QString& extension);
