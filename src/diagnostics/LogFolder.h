#pragma once

#include <QString>

// Deletes the ordinary files in folder whose names match mask (a wildcard such
// as "*.log", letter case ignored) and that were last written at or before
// midnight at the start of today minus days. Hidden files (names beginning
// with a dot), folders, links and special files are left alone. Returns how
// many files were deleted; a failed deletion is skipped and not counted.
int DeleteOldFiles(const QString& folder, const QString& mask, int days);
