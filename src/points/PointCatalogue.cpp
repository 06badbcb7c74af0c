#include "points/PointCatalogue.h"

#include "platform/AppPaths.h"

TDM1::TDM1() {
    CDSArea.DeclareField(QStringLiteral("AreaNo"), ClientDataSet::ftSmallint);
    CDSArea.DeclareField(QStringLiteral("AreaName"), ClientDataSet::ftString, 20);
    // The English names of areas, prefectures and towns; a catalogue made before them has none.
    CDSArea.DeclareField(QStringLiteral("AreaRoman"), ClientDataSet::ftString, 20, false);
    CDSArea.SetIndexFieldNames(QStringLiteral("AreaNo"));

    CDSPref.DeclareField(QStringLiteral("AreaNo"), ClientDataSet::ftSmallint);
    CDSPref.DeclareField(QStringLiteral("PrefNo"), ClientDataSet::ftSmallint);
    CDSPref.DeclareField(QStringLiteral("PrefName"), ClientDataSet::ftString, 32);
    CDSPref.DeclareField(QStringLiteral("PrefRoman"), ClientDataSet::ftString, 40, false);
    CDSPref.SetIndexFieldNames(QStringLiteral("AreaNo;PrefNo"));
    CDSPref.SetMasterSource(DSArea.DataSet, QStringLiteral("AreaNo"));

    CDSPoint.DeclareField(QStringLiteral("AreaNo"), ClientDataSet::ftSmallint);
    CDSPoint.DeclareField(QStringLiteral("PrefNo"), ClientDataSet::ftSmallint);
    CDSPoint.DeclareField(QStringLiteral("PointNo"), ClientDataSet::ftSmallint);
    CDSPoint.DeclareField(QStringLiteral("PointName"), ClientDataSet::ftString, 20);
    CDSPoint.DeclareField(QStringLiteral("PointURL"), ClientDataSet::ftString, 200);
    // The readings the search goes by; a catalogue made before them has none.
    CDSPoint.DeclareField(QStringLiteral("PointKana"), ClientDataSet::ftString, 40, false);
    CDSPoint.DeclareField(QStringLiteral("PointRoman"), ClientDataSet::ftString, 40, false);
    // The heat-stroke alert area ("44/0"); a catalogue made before it has none.
    CDSPoint.DeclareField(QStringLiteral("AlertArea"), ClientDataSet::ftString, 8, false);
    // The station's kind (官 for the agency's staffed ones) and its reading in every common romaji.
    CDSPoint.DeclareField(QStringLiteral("PointKind"), ClientDataSet::ftString, 2, false);
    CDSPoint.DeclareField(QStringLiteral("PointRomaji"), ClientDataSet::ftString, 120, false);
    CDSPoint.SetIndexFieldNames(QStringLiteral("AreaNo;PrefNo;PointNo"));
    CDSPoint.SetMasterSource(DSPref.DataSet, QStringLiteral("AreaNo;PrefNo"));

    // A prefecture (kind 県) or municipality (市), every way of writing it, and
    // the stations it offers: "72086:3/72111:28", station and km.
    CDSTown.DeclareField(QStringLiteral("TownName"), ClientDataSet::ftString, 40);
    CDSTown.DeclareField(QStringLiteral("TownPref"), ClientDataSet::ftString, 10);
    CDSTown.DeclareField(QStringLiteral("TownKind"), ClientDataSet::ftString, 4);
    CDSTown.DeclareField(QStringLiteral("TownKeys"), ClientDataSet::ftString, 400);
    CDSTown.DeclareField(QStringLiteral("Stations"), ClientDataSet::ftString, 400);
    CDSTown.DeclareField(QStringLiteral("TownRoman"), ClientDataSet::ftString, 60, false);
}

void TDM1::DataModuleCreate() {
    LoadFrom(ExecutableFolder());
}

void TDM1::LoadFrom(const QString& folder) {
    ClientDataSet* const tables[] = {&CDSArea, &CDSPref, &CDSPoint, &CDSTown};
    for (size_t i = 0; i < TableFiles.size(); ++i)
        tables[i]->LoadFromFile(folder + QString::fromLatin1(TableFiles[i]));
}
