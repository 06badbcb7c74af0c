#include "mainwindow/WindowPlacement.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>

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

// The stored rectangle fitted to the available area of the screen its top
// left is on (the primary one otherwise): never larger than that area and
// with its top left inside it, so its title bar can be reached. Stored values
// may be anything, so the arithmetic is 64-bit; a rectangle without width or
// height cannot be fitted.
std::optional<QRect> FittedRect(const TWindowPlacement& p) {
    const qint64 width = qint64(p.normalRight) - p.normalLeft;
    const qint64 height = qint64(p.normalBottom) - p.normalTop;
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const QScreen* screen = QGuiApplication::screenAt(QPoint(p.normalLeft, p.normalTop));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QRect area = screen->availableGeometry();
    const int w = int(std::min<qint64>(width, area.width()));
    const int h = int(std::min<qint64>(height, area.height()));
    const int x = int(std::clamp<qint64>(p.normalLeft, area.left(), qint64(area.right()) - w + 1));
    const int y = int(std::clamp<qint64>(p.normalTop, area.top(), qint64(area.bottom()) - h + 1));
    return QRect(x, y, w, h);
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

bool PlatformPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {
constexpr int kFrameEdges = 8;

// Where a window system puts the client area of a window placed at the top
// left of the screen: inside its frame, with the title bar on the screen.
QPoint TopLeftInsideFrame(const QWidget* form) {
    const QScreen* screen = form->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const int titleBar = form->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form);
    return area.topLeft() + QPoint(kFrameEdges, titleBar + kFrameEdges);
}

void ApplyPlacement(QWidget* form, const TWindowPlacement& placement, bool placesWindows) {
    if (const std::optional<QRect> rect = FittedRect(placement)) {
        if (placesWindows)
            form->setGeometry(*rect);
        else
            form->resize(rect->size());
    }
    Qt::WindowStates state = Qt::WindowNoState;
    if (placement.showCmd == 2)
        state = Qt::WindowMinimized | ((placement.flags & 2) ? Qt::WindowMaximized : Qt::WindowNoState);
    else if (placement.showCmd == 3)
        state = Qt::WindowMaximized;
    form->setWindowState(state);
}
} // namespace

void SetWindowPlacement(QWidget* form, const TWindowPlacement& placement) {
    ApplyPlacement(form, placement, true);
}

QString PlacementFileName() {
    return TIniFileData::SettingsFileName();
}

QString OldPlacementFileName() {
    return ConfigFolder() + QStringLiteral("Sultrix.INI");
}

namespace {
// The section's keys that the file holds, with their texts.
QList<std::pair<QString, QString>> StoredKeys(const IniFile& ini, const QString& section) {
    QList<std::pair<QString, QString>> stored;
    TWindowPlacement unused;
    ForEachKey(unused, [&](const char* key, int&) {
        const QString name = QString::fromLatin1(key);
        const QString text = ini.ReadString(section, name, QStringLiteral("\n"));
        if (text != u'\n')
            stored.append({name, text});
    });
    return stored;
}
} // namespace

void SaveWindowPlacement(QWidget* form, const QString& section, bool placesWindows) {
    IniFile ini(PlacementFileName());
    TWindowPlacement placement = GetWindowPlacement(form);
    if (!placesWindows) {
        // The position read is no position: the one stored stays.
        const int width = placement.normalRight - placement.normalLeft;
        const int height = placement.normalBottom - placement.normalTop;
        const QPoint fallback = TopLeftInsideFrame(form);
        // A stored value may be anything; a desktop is not a million pixels wide.
        constexpr int kFarthest = 1'000'000;
        const auto stored = [&](const char* key, int fallbackValue) {
            const int value = ini.ReadInteger(section, QString::fromLatin1(key), fallbackValue);
            return std::abs(value) <= kFarthest ? value : fallbackValue;
        };
        placement.normalLeft = stored("PlaceNormalPos.Left", fallback.x());
        placement.normalTop = stored("PlaceNormalPos.Top", fallback.y());
        placement.normalRight = placement.normalLeft + width;
        placement.normalBottom = placement.normalTop + height;
    }
    // The ten keys in one replace of the file.
    QList<std::pair<QString, QString>> values;
    ForEachKey(placement, [&](const char* key, int& value) {
        values.append({QString::fromLatin1(key), QString::number(value)});
    });
    ini.WriteStrings(section, values);
}

void RestoreWindowPlacement(QWidget* form, const QString& section, bool placesWindows) {
    IniFile ini(PlacementFileName());
    QList<std::pair<QString, QString>> stored = StoredKeys(ini, section);
    if (stored.isEmpty()) {
        // Placed by an older version in a file of its own. Where names ignore
        // case that is this very file, and holds nothing more; elsewhere its
        // keys move over once, and the old file is left as it is.
        stored = StoredKeys(IniFile(OldPlacementFileName()), section);
        if (!stored.isEmpty())
            ini.WriteStrings(section, stored);
    }
    if (!stored.isEmpty()) {
        TWindowPlacement placement = GetWindowPlacement(form);
        ForEachKey(placement, [&](const char* key, int& value) {
            value = ini.ReadInteger(section, QString::fromLatin1(key), value);
        });
        ApplyPlacement(form, placement, placesWindows);
        return;
    }
    // Nothing stored: the window system places the window, at its own size
    // fitted to the screen (733 pixels overflow a small or scaled screen)
    // with room left for the frame it adds, which is not known before the
    // window is shown.
    if (const QScreen* screen = form->screen()) {
        const int titleBar = form->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form);
        const QSize room = screen->availableGeometry().size() - QSize(kFrameEdges, titleBar + kFrameEdges);
        form->resize(form->size().boundedTo(room));
    }
}
