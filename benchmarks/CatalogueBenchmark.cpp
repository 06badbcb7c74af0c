#include "platform/ClientDataSet.h"

#include <QFile>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

namespace {

const QString kFolder = QStringLiteral(SULTRIX_DATA_DIR "/");

// Baseline: parse the three files and do nothing with the rows.
void ParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype tokens = 0;
        for (const char* name : {"tblAreaMst.xml", "tblPrefMst.xml", "tblPointMst.xml"}) {
            QFile file(kFolder + QLatin1String(name));
            file.open(QIODevice::ReadOnly);
            QXmlStreamReader xml(&file);
            while (!xml.atEnd()) {
                xml.readNext();
                ++tokens;
            }
        }
        benchmark::DoNotOptimize(tokens);
    }
}
BENCHMARK(ParseOnly);

void LoadAndWalk(benchmark::State& state) {
    for (auto _ : state) {
        ClientDataSet area(QStringLiteral("CDSArea")), pref(QStringLiteral("CDSPref")),
            point(QStringLiteral("CDSPoint"));
        area.DeclareField("AreaNo", ClientDataSet::ftSmallint);
        area.DeclareField("AreaName", ClientDataSet::ftString, 20);
        area.SetIndexFieldNames("AreaNo");
        pref.DeclareField("AreaNo", ClientDataSet::ftSmallint);
        pref.DeclareField("PrefNo", ClientDataSet::ftSmallint);
        pref.DeclareField("PrefName", ClientDataSet::ftString, 32);
        pref.SetIndexFieldNames("AreaNo;PrefNo");
        pref.SetMasterSource(&area, "AreaNo");
        point.DeclareField("AreaNo", ClientDataSet::ftSmallint);
        point.DeclareField("PrefNo", ClientDataSet::ftSmallint);
        point.DeclareField("PointNo", ClientDataSet::ftSmallint);
        point.DeclareField("PointName", ClientDataSet::ftString, 20);
        point.DeclareField("PointURL", ClientDataSet::ftString, 200);
        point.SetIndexFieldNames("AreaNo;PrefNo;PointNo");
        point.SetMasterSource(&pref, "AreaNo;PrefNo");
        area.LoadFromFile(kFolder + "tblAreaMst.xml");
        pref.LoadFromFile(kFolder + "tblPrefMst.xml");
        point.LoadFromFile(kFolder + "tblPointMst.xml");
        qsizetype names = 0;
        for (area.First(); !area.Eof(); area.Next())
            for (pref.First(); !pref.Eof(); pref.Next())
                for (point.First(); !point.Eof(); point.Next())
                    names += point.FieldAsString("PointName").size();
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(LoadAndWalk);

} // namespace
