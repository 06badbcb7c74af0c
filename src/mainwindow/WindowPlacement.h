#pragma once

#include <QPoint>
#include <QString>

class QWidget;

// A window's position, size and state as the placement file keeps them.
struct TWindowPlacement {
    int flags = 0;
    int showCmd = 1; // 1 normal, 2 minimized, 3 maximized
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    int normalLeft = 0;
    int normalTop = 0;
    int normalRight = 0;
    int normalBottom = 0;
};

TWindowPlacement GetWindowPlacement(const QWidget* form);
// Shows the window in the stored state at the stored normal rectangle, fitted
// to the available area of its screen (no larger, its top left inside); a
// rectangle without width or height leaves the window's own geometry.
void SetWindowPlacement(QWidget* form, const TWindowPlacement& placement);

// The settings file: the placement has a section of its own there, so no two
// files differ only in letter case (one file on a disk that ignores case).
QString PlacementFileName();
// Where older versions kept it: "Sultrix.INI" in the same folder.
QString OldPlacementFileName();

// Whether the platform lets a program place its windows and tell where they
// are: not under Wayland, where the compositor places them and a window's
// position always reads 0, 0.
bool PlatformPlacesWindows();

// The section is named after the form's class. Saving raises EInOutError when
// the file cannot be written. Restoring with nothing stored takes the old
// placement file's keys into the settings file once; with nothing there
// either, it leaves the place to the window system and fits the window's
// size to the screen.
// Where windows are not placed by the program, the size and state are saved
// with the position stored before (or, with none, where a window system puts
// a window at the screen's top left), and restoring applies no position.
void SaveWindowPlacement(QWidget* form, const QString& section, bool placesWindows = PlatformPlacesWindows());
void RestoreWindowPlacement(QWidget* form, const QString& section, bool placesWindows = PlatformPlacesWindows());
