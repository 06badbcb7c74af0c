#include "mainwindow/UnComInifile.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// ------------------------------------------------------------ window placement
//
// How the nine values map onto Qt:
// - PlaceShowCmd: 2 when the window is minimized, 3 when maximized, else 1.
// - PlaceFlags: 2 ("restore to maximized") when it is minimized from the
//   maximized state, else 0.
// - PlaceMinPos, PlaceMaxPos: Qt places minimized and maximized windows
//   itself; they are kept as read (-1, -1 when never set) and not applied.
// - PlaceNormalPos: the window's normal (restored) geometry, the client area
//   in desktop coordinates, as left, top, right and bottom (right and bottom
//   exclusive, as in a Windows RECT).

namespace {

QRect NormalRect(const TWindowPlacement& p) {
    return QRect(QPoint(p.normalLeft, p.normalTop), QPoint(p.normalRight - 1, p.normalBottom - 1));
}

// The ten values in the file's key order.
template <typename Visit> void ForEachKey(TWindowPlacement& p, Visit visit) {
    visit("PlaceFlags", p.flags);
    visit("PlaceShowCmd", p.showCmd);
    int minX = p.minPosition.x(), minY = p.minPosition.y();
    int maxX = p.maxPosition.x(), maxY = p.maxPosition.y();
    visit("PlaceMinPos.X", minX);
    visit("PlaceMinPos.Y", minY);
    visit("PlaceMaxPos.X", maxX);
    visit("PlaceMaxPos.Y", maxY);
    p.minPosition = QPoint(minX, minY);
    p.maxPosition = QPoint(maxX, maxY);
    visit("PlaceNormalPos.Left", p.normalLeft);
    visit("PlaceNormalPos.Top", p.normalTop);
    visit("PlaceNormalPos.Right", p.normalRight);
    visit("PlaceNormalPos.Bottom", p.normalBottom);
}

QString ClassNameOf(const QWidget* form) {
    return QString::fromLatin1(form->metaObject()->className());
}

} // namespace

TWindowPlacement GetWindowPlacement(const QWidget* form) {
    TWindowPlacement placement;
    const Qt::WindowStates state = form->windowState();
    if (state & Qt::WindowMinimized) {
        placement.showCmd = 2;
        placement.flags = (state & Qt::WindowMaximized) ? 2 : 0;
    } else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        placement.showCmd = 3;
    }
    QRect normal = (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) ? form->normalGeometry()
                                                                                                : form->geometry();
    if (!normal.isValid())
        normal = form->geometry();
    placement.normalLeft = normal.left();
    placement.normalTop = normal.top();
    placement.normalRight = normal.left() + normal.width();
    placement.normalBottom = normal.top() + normal.height();
    return placement;
}

void SetWindowPlacement(QWidget* form, const TWindowPlacement& placement) {
    QRect rect = NormalRect(placement);
    if (rect.isValid()) {
        bool onScreen = false;
        for (const QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->availableGeometry().intersects(rect);
        if (!onScreen && QGuiApplication::primaryScreen())
            rect.moveTopLeft(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
        form->setGeometry(rect);
    }
    Qt::WindowStates state = Qt::WindowNoState;
    if (placement.showCmd == 2)
        state = Qt::WindowMinimized | ((placement.flags & 2) ? Qt::WindowMaximized : Qt::WindowNoState);
    else if (placement.showCmd == 3)
        state = Qt::WindowMaximized;
    form->setWindowState(state);
}

QString PlacementFileName() {
    return ConfigFolder() + QStringLiteral("Sultrix.INI");
}

void SaveWindowPlacement(QWidget* form) {
    SaveWindowPlacement(form, ClassNameOf(form));
}

void SaveWindowPlacement(QWidget* form, const QString& section) {
    IniFile ini(PlacementFileName());
    TWindowPlacement placement = GetWindowPlacement(form);
    ForEachKey(placement,
               [&](const char* key, int& value) { ini.WriteInteger(section, QString::fromLatin1(key), value); });
}

void RestoreWindowPlacement(QWidget* form) {
    RestoreWindowPlacement(form, ClassNameOf(form));
}

void RestoreWindowPlacement(QWidget* form, const QString& section) {
    const IniFile ini(PlacementFileName());
    TWindowPlacement placement = GetWindowPlacement(form);
    ForEachKey(placement,
               [&](const char* key, int& value) { value = ini.ReadInteger(section, QString::fromLatin1(key), value); });
    SetWindowPlacement(form, placement);
}
