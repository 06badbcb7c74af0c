// Linked into the benchmark build's Sultrix only: with
// SULTRIX_QUIT_AFTER_FILLED_PAINT set, the program quits after the first
// paint of a grid that shows today's observations, so that start-up can be timed.
#include "mainwindow/MainWindow.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

bool GridShowsToday() {
    if (!FormMain)
        return false;
    const StringGrid& grid = *FormMain->StringGrid1;
    for (int row = 1; row < grid.RowCount(); ++row)
        if (!grid.Cells(4, row).isEmpty())
            return true;
    return false;
}

class QuitAfterFilledPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && FormMain && watched == FormMain->StringGrid1->viewport() &&
            GridShowsToday())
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
