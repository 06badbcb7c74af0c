#pragma once

#include <QByteArray>
#include <QString>

// Text in the locale's character set (UTF-8 on current systems); characters
// the set lacks become the encoder's replacement character.
QByteArray ToSystemText(const QString& text);
