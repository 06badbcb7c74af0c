#pragma once

#include <QByteArrayView>
#include <QStringView>

// The character at i as UTF-16, so that one loop reads decoded text and raw
// bytes alike (a byte stands for its Latin-1 character).
inline char16_t CharAt(QStringView text, qsizetype i) {
    return text[i].unicode();
}
inline char16_t CharAt(QByteArrayView text, qsizetype i) {
    return uchar(text[i]);
}
