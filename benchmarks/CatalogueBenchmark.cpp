#include "points/PointCatalogue.h"
#include "points/PointSearch.h"
#include "points/StationAlertArea.h"

#include <QFile>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

namespace {

const QString kFolder = QStringLiteral(SULTRIX_DATA_DIR "/");

// Baseline: parse the three files and do nothing with the rows.
void ParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype tokens = 0;
        for (const char* name : TDM1::TableFiles) {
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
        TDM1 catalogue;
        catalogue.LoadFrom(kFolder);
        ClientDataSet& area = catalogue.CDSArea;
        ClientDataSet& pref = catalogue.CDSPref;
        ClientDataSet& point = catalogue.CDSPoint;
        qsizetype names = 0;
        for (area.First(); !area.Eof(); area.Next())
            for (pref.First(); !pref.Eof(); pref.Next())
                for (point.First(); !point.Eof(); point.Next())
                    names += point.FieldAsString("PointName").size();
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(LoadAndWalk);

// One keystroke of the point dialog's search over all 784 stations, for texts
// of each kind: a name, a reading in kana, a Latin name, one that matches many,
// a town without a station, a name with its prefecture, one that matches nothing.
void SearchAKeystroke(benchmark::State& state) {
    TDM1 catalogue;
    catalogue.LoadFrom(kFolder);
    const TPointSearch search = TPointSearch::FromCatalogue(catalogue);
    const QString texts[] = {QStringLiteral("東京"), QStringLiteral("ぬかびら"), QStringLiteral("nukabira"),
                             QStringLiteral("o"),    QStringLiteral("江戸川"),   QStringLiteral("山形 岩手"),
                             QStringLiteral("zzqq")};
    const QString& text = texts[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Find(text));
}
BENCHMARK(SearchAKeystroke)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// Readying the search the first time it is needed.
void BuildTheSearch(benchmark::State& state) {
    TDM1 catalogue;
    catalogue.LoadFrom(kFolder);
    for (auto _ : state)
        benchmark::DoNotOptimize(TPointSearch::FromCatalogue(catalogue));
}
BENCHMARK(BuildTheSearch)->Unit(benchmark::kMillisecond);

// A station's heat-stroke alert area, the first time the heat-stress index is
// read: the catalogue loaded and indexed once (what the program does), beside
// one pass over the point file for that station alone.
void AlertAreaFromTheCatalogueInMemory(benchmark::State& state) {
    for (auto _ : state) {
        TDM1 catalogue;
        catalogue.LoadFrom(kFolder);
        benchmark::DoNotOptimize(TPointSearch::FromCatalogue(catalogue).ByStation(QStringLiteral("72086")).AlertArea);
    }
}
BENCHMARK(AlertAreaFromTheCatalogueInMemory)->Unit(benchmark::kMillisecond);

void AlertAreaFromOnePassOverThePointFile(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            StationAlertArea(kFolder + QStringLiteral("tblPointMst.xml"), QStringLiteral("72086")));
}
BENCHMARK(AlertAreaFromOnePassOverThePointFile)->Unit(benchmark::kMillisecond);

} // namespace
