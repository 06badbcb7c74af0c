// A data-packet table loaded from any bytes, then walked and searched.
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClientDataSet area(QStringLiteral("CDSArea"));
    area.DeclareField(QStringLiteral("AreaNo"), ClientDataSet::ftSmallint);
    area.DeclareField(QStringLiteral("AreaName"), ClientDataSet::ftString, 20);
    area.SetIndexFieldNames(QStringLiteral("AreaNo"));
    ClientDataSet pref(QStringLiteral("CDSPref"));
    pref.DeclareField(QStringLiteral("AreaNo"), ClientDataSet::ftSmallint);
    pref.DeclareField(QStringLiteral("PrefNo"), ClientDataSet::ftSmallint);
    pref.DeclareField(QStringLiteral("AreaName"), ClientDataSet::ftString, 32);
    pref.SetIndexFieldNames(QStringLiteral("AreaNo;PrefNo"));
    pref.SetMasterSource(&area, QStringLiteral("AreaNo"));

    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        QBuffer first(&bytes);
        first.open(QIODevice::ReadOnly);
        area.LoadFromDevice(first, QStringLiteral("area"));
        QBuffer second(&bytes);
        second.open(QIODevice::ReadOnly);
        pref.LoadFromDevice(second, QStringLiteral("pref"));
    } catch (const EDatabaseError&) {
    }
    try {
        for (area.First(); !area.Eof(); area.Next()) {
            area.FieldAsString(QStringLiteral("AreaName"));
            for (pref.First(); !pref.Eof(); pref.Next())
                pref.FieldAsInteger(QStringLiteral("PrefNo"));
        }
        area.Locate({QStringLiteral("AreaNo")}, {1});
        pref.Locate({QStringLiteral("AreaNo"), QStringLiteral("PrefNo")}, {1, 2});
    } catch (const EDatabaseError&) {
        // A closed table says so.
    }
    return 0;
}
