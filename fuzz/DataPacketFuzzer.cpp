// The catalogue's own tables, each loaded from any bytes, then walked and searched.
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "points/PointCatalogue.h"
#include "points/PointSearch.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDM1 catalogue;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (ClientDataSet* table : {&catalogue.CDSArea, &catalogue.CDSPref, &catalogue.CDSPoint, &catalogue.CDSTown}) {
        try {
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            table->LoadFromDevice(device, QStringLiteral("fuzz"));
        } catch (const EDatabaseError&) {
        }
    }
    try {
        for (catalogue.CDSArea.First(); !catalogue.CDSArea.Eof(); catalogue.CDSArea.Next()) {
            catalogue.CDSArea.FieldAsString(QStringLiteral("AreaName"));
            for (catalogue.CDSPref.First(); !catalogue.CDSPref.Eof(); catalogue.CDSPref.Next()) {
                catalogue.CDSPref.FieldAsInteger(QStringLiteral("PrefNo"));
                for (catalogue.CDSPoint.First(); !catalogue.CDSPoint.Eof(); catalogue.CDSPoint.Next())
                    catalogue.CDSPoint.FieldAsString(QStringLiteral("PointURL"));
            }
        }
        catalogue.CDSArea.Locate({QStringLiteral("AreaNo")}, {1});
        catalogue.CDSPref.Locate({QStringLiteral("AreaNo"), QStringLiteral("PrefNo")}, {1, 2});
        // The towns' rows read as the search reads them, and a search through them.
        TPointSearch::FromCatalogue(catalogue).Find(QStringLiteral("tokyo"));
    } catch (const EDatabaseError&) {
        // A closed table says so.
    }
    return 0;
}
