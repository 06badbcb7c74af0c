#include "QuitAfterFilledPaint.h"

#include "mainwindow/MainWindow.h"
#include "mainwindow/Program.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QEvent>
#include <chrono>
#include <cstdio>

namespace {

// The moment of the first filled paint on the monotonic clock, for
// startup.sh, which knows when the process started: the way to the first
// filled paint, without the teardown a quit then runs.
void SayFilledPaintTime() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "filled paint at %.3f ms\n", std::chrono::duration<double, std::milli>(now).count());
    std::fflush(stderr);
}

TFormMain* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TFormMain*>(widget))
            return form;
    return nullptr;
}

bool ColumnHasText(const StringGrid& grid, int col) {
    if (grid.ColWidths(col) <= 0)
        return false;
    for (int row = 1; row < grid.RowCount(); ++row)
        if (!grid.Cells(col, row).isEmpty())
            return true;
    return false;
}

class QuitAfterFilledPaint : public QObject {
public:
    QuitAfterFilledPaint(FilledPaint wanted, QObject* parent) : QObject(parent), wanted_(wanted) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !said_) {
            const TFormMain* form = MainWindow();
            if (form && watched == form->StringGrid1->viewport() && IsFilled(*form->StringGrid1)) {
                said_ = true;
                SayFilledPaintTime();
                // The loop ends once this paint is done and flushed, before
                // any later event: the figures end at the first filled paint.
                // exit, not quit: quit closes the windows first, and with a
                // tray the main window's close only hides it there.
                QCoreApplication::exit(0);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool IsFilled(const StringGrid& grid) const {
        return ColumnHasText(grid, colToday) && (wanted_ == FilledPaint::TodaysHours || ColumnHasText(grid, colWbgt));
    }

    FilledPaint wanted_;
    bool said_ = false;
};

void InstallFromEnvironment() {
    // Under callgrind the services answer in what is, for the slowed program,
    // a blink: its wait for them is stretched to match.
    if (const int slowdown = qEnvironmentVariableIntValue("SULTRIX_SLOWDOWN"); slowdown > 1) {
        TProgram::FirstShowMs *= slowdown;
        TProgram::FirstShowAfterDaysMs *= slowdown;
    }
    const QByteArray wanted = qgetenv("SULTRIX_QUIT_AFTER_FILLED_PAINT");
    if (!wanted.isEmpty())
        InstallQuitAfterFilledPaint(wanted == "wbgt" ? FilledPaint::TodaysHoursAndWbgt : FilledPaint::TodaysHours);
}

} // namespace

QObject* InstallQuitAfterFilledPaint(FilledPaint wanted) {
    auto* filter = new QuitAfterFilledPaint(wanted, qApp);
    qApp->installEventFilter(filter);
    return filter;
}

Q_COREAPP_STARTUP_FUNCTION(InstallFromEnvironment)
