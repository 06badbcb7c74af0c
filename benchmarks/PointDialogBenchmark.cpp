// Opening the point dialog with the largest lists (the area list, 北海道's ten
// prefectures is the longest prefecture list, 岩手's 28 points the longest point
// list): from the command to the dialog filled and painted, offscreen.
#include "mainwindow/Program.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "points/PointCatalogue.h"
#include "widgets/PointDialog.h"
#include "widgets/RadioGroup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A program folder with the catalogue, whose stored point opens the dialog on
// the largest lists; the program is pointed at it while the folder lives.
class FolderWithTheLargestLists {
public:
    FolderWithTheLargestLists() {
        SetExecutablePathForTesting(dir_.filePath(QStringLiteral("Sultrix")));
        for (const char* table : TDM1::TableFiles)
            QFile::copy(QStringLiteral(SULTRIX_DATA_DIR "/") + table, dir_.filePath(table));
        IniFile settings(dir_.filePath(QStringLiteral("Sultrix.ini")));
        settings.WriteInteger("URL", "AreaNo", 2);
        settings.WriteInteger("URL", "PrefNo", 3);
        settings.WriteInteger("URL", "PointNo", 28);
    }
    ~FolderWithTheLargestLists() { SetExecutablePathForTesting(QString()); }
    FolderWithTheLargestLists(const FolderWithTheLargestLists&) = delete;
    FolderWithTheLargestLists& operator=(const FolderWithTheLargestLists&) = delete;

private:
    QTemporaryDir dir_;
};

void OpenWithTheLargestLists(benchmark::State& state) {
    const FolderWithTheLargestLists folder;
    TProgram program;
    TDlgSelectPoint& dialog = *program.DlgSelectPoint();
    for (auto _ : state) {
        dialog.show();
        dialog.repaint();
        dialog.hide();
    }
}
BENCHMARK(OpenWithTheLargestLists)->Unit(benchmark::kMillisecond);

// The first Ctrl+P of a run: the dialog made, its catalogue loaded, filled and painted.
void FirstOpening(benchmark::State& state) {
    const FolderWithTheLargestLists folder;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<TProgram>();
        state.ResumeTiming();
        TDlgSelectPoint& dialog = *program->DlgSelectPoint();
        dialog.show();
        dialog.repaint();
        dialog.hide();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstOpening)->Unit(benchmark::kMillisecond);

// Filling a list of n items, shown, and handling the events that follows, as
// the dialog's event loop does between two fills: the time grows with n, not with n².
void FillAList(benchmark::State& state) {
    QList<std::pair<QString, int>> items;
    for (int i = 0; i < state.range(0); ++i)
        items.append({QStringLiteral("地点%1").arg(i), i});
    TRadioGroup group(QStringLiteral("ポイント"));
    group.resize(200, 150);
    group.show();
    for (auto _ : state) {
        group.Clear();
        group.AddItems(items);
        QCoreApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FillAList)->RangeMultiplier(4)->Range(1250, 20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
