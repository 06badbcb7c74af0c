#include "platform/SystemText.h"

#include <QStringEncoder>

QByteArray ToSystemText(const QString& text) {
    // Stateless: one encoder serves every call without carrying state over.
    thread_local QStringEncoder encoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}
