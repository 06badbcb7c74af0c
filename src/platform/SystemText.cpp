#include "platform/SystemText.h"

#include <QStringEncoder>

QByteArray ToSystemText(const QString& text) {
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}
