/*
 * Streams through the point table's XML and stops at the first ROW whose PointURL belongs to the
 * station.
 */
#include "points/StationAlertArea.h"

#include <QFile>
#include <QXmlStreamReader>

QString StationAlertArea(const QString& pointFile, const QString& station) {
    QFile file(pointFile);
    if (station.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    // The ending closes the number: "4413.html" does not match "44132.html", where the bare "4413"
    // would.
    const QString address = station + QStringLiteral(".html");
    QXmlStreamReader xml(&file);
    // Malformed XML ends the loop too, as atEnd() is true after an error.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The catalogue is plain data: a document type is never resolved.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return QString();
        if (token != QXmlStreamReader::StartElement || xml.name() != u"ROW")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.value(QLatin1String("PointURL")).startsWith(address))
            return attributes.value(QLatin1String("AlertArea")).toString();
    }
    return QString();
}
