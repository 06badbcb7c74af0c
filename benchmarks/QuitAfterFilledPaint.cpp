// Linked into the benchmark build's Sultrix only: with
// SULTRIX_QUIT_AFTER_FILLED_PAINT set, the program quits after the first
// paint of a grid that shows today's observations, so that start-up can be timed.
#include "mainwindow/MainWindow.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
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

bool GridShowsToday(const TFormMain& form) {
    const StringGrid& grid = *form.StringGrid1;
    for (int row = 1; row < grid.RowCount(); ++row)
        if (!grid.Cells(colToday, row).isEmpty())
            return true;
    return false;
}

class QuitAfterFilledPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        const TFormMain* form = MainWindow();
        if (form && watched == form->StringGrid1->viewport() && GridShowsToday(*form))
            SayFilledPaintTime();
        QTimer::singleShot(0, qApp, &QApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

void InstallQuitAfterFilledPaint() {
    if (qEnvironmentVariableIsSet("SULTRIX_QUIT_AFTER_FILLED_PAINT"))
        qApp->installEventFilter(new QuitAfterFilledPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallQuitAfterFilledPaint)
