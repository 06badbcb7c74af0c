// Opening the point dialog with the largest lists (the area list, 北海道's ten
// prefectures is the longest prefecture list, 岩手's 28 points the longest point
// list): from the command to the dialog filled and painted, offscreen.
#include "mainwindow/Program.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "points/PointCatalogue.h"
#include "widgets/PointDialog.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void OpenWithTheLargestLists(benchmark::State& state) {
    QTemporaryDir dir;
    SetExecutablePathForTesting(dir.filePath(QStringLiteral("Sultrix")));
    for (const char* table : TDM1::TableFiles)
        QFile::copy(QStringLiteral(SULTRIX_DATA_DIR "/") + table, dir.filePath(table));
    IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
    settings.WriteInteger("URL", "AreaNo", 2);
    settings.WriteInteger("URL", "PrefNo", 3);
    settings.WriteInteger("URL", "PointNo", 28);
    TProgram program;
    for (auto _ : state) {
        DlgSelectPoint->show();
        DlgSelectPoint->repaint();
        DlgSelectPoint->hide();
    }
    SetExecutablePathForTesting(QString());
}
BENCHMARK(OpenWithTheLargestLists)->Unit(benchmark::kMillisecond);

} // namespace
