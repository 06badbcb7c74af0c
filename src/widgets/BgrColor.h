#pragma once

#include <QColor>

// A colour kept as 0x00BBGGRR (red in the low byte), for painting.
inline QColor ColorOf(quint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
