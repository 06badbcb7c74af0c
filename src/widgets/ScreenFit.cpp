/*
 * Shrinks a window until it and its frame fit the available screen area, then centres that framed
 * size and clamps its corner into the area. The size is settled first because the placement is
 * computed from it.
 */
#include "widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void FitToScreen(QWidget* window) {
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen* screen = parent && parent->isVisible() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame (title bar, borders) needs room too; before it is known, a
    // small allowance.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize extra = frame.isEmpty() ? QSize(16, 40) : frame;
    const QSize room = area.size() - extra;
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize().boundedTo(room)));
    const QPoint centre = parent && parent->isVisible() ? parent->frameGeometry().center() : area.center();
    QRect placed(QPoint(), window->size() + extra);
    placed.moveCenter(centre);
    // QRect's right() is left + width - 1, hence the + 1. The max keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    const int x = std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - placed.width() + 1));
    const int y = std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - placed.height() + 1));
    window->move(x, y);
}
