#pragma once

#include <QString>

// 「使い方」: the two indexes in a few words, the window's parts and every
// shortcut, as rich text.
QString HelpText();
// 「バージョン情報」: the program and its version, where the data comes from
// with the credits each source asks for, and the libraries' licences.
QString AboutText(const QString& version);
