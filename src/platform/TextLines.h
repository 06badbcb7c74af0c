#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <vector>

// Decodes bytes as UTF-8 (a byte-order mark stays as U+FEFF, invalid bytes
// become U+FFFD) and splits the text into lines ending at CR LF, a lone CR or
// a lone LF. A final line break does not add an empty last line.
QStringList DecodeUtf8Lines(const QByteArray& bytes);

// The same split of text already decoded.
QStringList SplitLines(const QString& text);

// The same split of bytes, each line a view into them.
std::vector<QByteArrayView> SplitLines(QByteArrayView bytes);
