/*
 * Turns the tray model, the watched places and notifications into a painted icon, menu entries and
 * messages on the desktop. What Show last set is kept here whether or not a tray exists, so a tray
 * that appears later starts with it. A timer asks for the tray's presence and creates or drops the
 * tray object on a change. A notification goes to the notifier first, with a fallback into a queue
 * of balloons that a second timer empties one at a time. Icons are painting functions, run again
 * for each size drawn.
 */
#include "mainwindow/TrayIcon.h"

#include "core/WindowModel.h"
#include "diagnostics/TraceSink.h"
#include "platform/DesktopNotifier.h"
#include "widgets/BgrColor.h"
#include "widgets/PlainToolTip.h"

#include <QAction>
#include <QFile>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QSvgRenderer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>

namespace {

// Draws for the size asked, so that 16 pixels are as sharp as 32.
class PaintedIconEngine : public QIconEngine {
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;
    explicit PaintedIconEngine(Painter paint) : paint_(std::move(paint)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override { paint_(*painter, rect); }
    // The pixmap starts transparent, so whatever the painter leaves uncovered, such as the corners
    // around a disc, stays see-through.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    // The copy runs the same function, so a painter must hold its values itself and not refer to
    // locals of the function that made it.
    QIconEngine* clone() const override { return new PaintedIconEngine(paint_); }

private:
    Painter paint_;
};

} // namespace

TTrayIcon::TTrayIcon(const QList<QAction*>& menuActions, QObject* parent) : QObject(parent) {
    icon_ = NeutralIcon();
    toolTip_ = TTrayIcon::tr("不快指数表示システム");
    // A QMenu takes only a widget as parent and this object is none, so the destructor deletes the
    // menu.
    menu_ = new QMenu();
    for (QAction* action : menuActions)
        menu_->addAction(action);
    notifier_ = new TDesktopNotifier(this);
    balloonTimer_ = new QTimer(this);
    balloonTimer_->setSingleShot(true);
    balloonTimer_->setInterval(BalloonMs);
    connect(balloonTimer_, &QTimer::timeout, this, &TTrayIcon::ShowNextBalloon);
    connect(notifier_, &TDesktopNotifier::Activated, this, [this] {
        WriteLog(QStringLiteral("TTrayIcon: a notification was clicked"), llInfo);
        emit ShowRequested();
    });
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        WriteLog(QStringLiteral("TTrayIcon: the desktop has no system tray"), llInfo);
    TrayAvailable(QSystemTrayIcon::isSystemTrayAvailable());
    // A panel started after the program, or restarted, still gets the icon.
    auto* watch = new QTimer(this);
    watch->setInterval(WatchMs);
    connect(watch, &QTimer::timeout, this, [this] { TrayAvailable(QSystemTrayIcon::isSystemTrayAvailable()); });
    watch->start();
}

TTrayIcon::~TTrayIcon() {
    // The tray goes before the menu it points to as its context menu.
    delete tray_;
    delete menu_;
}

void TTrayIcon::TrayAvailable(bool available) {
    // Only a change passes, so the repeated question from the timer never makes a second tray.
    if (available == (tray_ != nullptr))
        return;
    if (!available) {
        WriteLog(QStringLiteral("TTrayIcon: the system tray went away"), llInfo);
        delete tray_;
        tray_ = nullptr;
        return;
    }
    // The icon and tooltip are the last ones given to Show, even if no tray existed then.
    tray_ = new QSystemTrayIcon(icon_, this);
    tray_->setContextMenu(menu_);
    tray_->setToolTip(PlainToolTip(toolTip_));
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit ShowRequested();
    });
    connect(tray_, &QSystemTrayIcon::messageClicked, this, &TTrayIcon::ShowRequested);
    tray_->show();
}

void TTrayIcon::Show(const TTrayModel& model) {
    // The icon is drawn anew only when what it shows changed.
    const bool sameIcon =
        model.Index() == shownIndex_ &&
        (!shownIndex_ || (model.Color() == shownColor_ && model.IconIsHeatStress() == shownHeatStress_ &&
                          model.IconAlert() == shownAlert_)) &&
        !icon_.isNull();
    // Without an index before and now, colour, kind and alert are not compared, because the
    // neutral icon uses none of them. With one, any difference in the four values redraws.
    if (!sameIcon) {
        shownIndex_ = model.Index();
        shownColor_ = model.Color();
        shownHeatStress_ = model.IconIsHeatStress();
        shownAlert_ = model.IconAlert();
        icon_ = shownIndex_ ? IndexIcon(*shownIndex_, shownColor_, shownHeatStress_, shownAlert_) : NeutralIcon();
    }
    toolTip_ = model.ToolTip();
    if (tray_) {
        if (!sameIcon)
            tray_->setIcon(icon_);
        tray_->setToolTip(PlainToolTip(toolTip_));
    }
}

void TTrayIcon::ShowPlaces(const QList<TWatchEntry>& places) {
    // Most refreshes change nothing of the places: their icons are not drawn again.
    if (places == shownPlaces_)
        return;
    shownPlaces_ = places;
    // The list also holds the separator, so the whole block from the last call goes and the fixed
    // actions stay.
    for (QAction* action : placeActions_) {
        menu_->removeAction(action);
        delete action;
    }
    placeActions_.clear();
    // Taken after the old entries are gone, so it is the first fixed action and not a deleted one.
    // In an empty menu it is null, and inserting before null appends.
    QAction* first = menu_->actions().value(0);
    for (const TWatchEntry& place : places) {
        // Home is one click away while another place is shown.
        auto* action = new QAction(place.MenuText(), menu_);
        action->setObjectName(QStringLiteral("Place_") + place.station);
        if (place.index)
            action->setIcon(IndexIcon(*place.index, place.color, place.heatStress));
        const QString station = place.station;
        connect(action, &QAction::triggered, this, [this, station] { emit PlaceChosen(station); });
        // Inserting each before the same action keeps the list's order: A, then B, gives A, B,
        // first.
        menu_->insertAction(first, action);
        placeActions_.append(action);
    }
    if (!places.isEmpty()) {
        QAction* separator = menu_->insertSeparator(first);
        placeActions_.append(separator);
    }
}

// The program's own icon goes with the notifications, for a copy whose icon is not installed.
void TTrayIcon::GiveNotifierTheIcon() {
    if (notifierHasIcon_)
        return;
    notifierHasIcon_ = true;
    constexpr int kSide = 64;
    const QImage image = NeutralIcon().pixmap(kSide, kSide).toImage().convertToFormat(QImage::Format_RGBA8888);
    QByteArray rgba;
    // Rows are copied at width times 4 bytes, without any padding at their ends; a 64 by 64 image
    // gives 16384 bytes.
    for (int y = 0; y < image.height(); ++y)
        rgba.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    notifier_->SetImage(image.width(), image.height(), rgba);
}

void TTrayIcon::Notify(const TNotification& notification) {
    const QString& title = notification.title;
    const QString& body = notification.body;
    // The discomfort index's line keeps its old words; the others name their title.
    QString line = notification.line.isEmpty() ? title + TTrayIcon::tr("：") + body : notification.line;
    // One log line per notification, whatever lines its advice has.
    line.replace(u'\n', u' ');
    WriteLog(QStringLiteral("TTrayIcon: 通知 ") + line, llInfo);
    GiveNotifierTheIcon();
    // The fallback holds copies of the texts, so it does not depend on the caller's notification
    // still existing.
    notifier_->Notify(title, body, notification.critical, [this, title, body] { ShowBalloon(title, body); });
    emit Alerted(body);
}

// Without a notification service the tray's balloon shows it, where there is
// a tray. A balloon replaces the one shown: each waits its turn instead.
void TTrayIcon::ShowBalloon(const QString& title, const QString& body) {
    if (!tray_)
        return;
    balloons_.append({title, body});
    // An active timer means a balloon still has its time. Three balloons arriving together appear
    // at 0, 10 and 20 seconds.
    if (!balloonTimer_->isActive())
        ShowNextBalloon();
}

void TTrayIcon::ShowNextBalloon() {
    if (!tray_ || balloons_.isEmpty())
        return;
    const TNotification next = balloons_.takeFirst();
    tray_->showMessage(next.title, next.body, QSystemTrayIcon::Warning, BalloonMs);
    // Started after the last balloon too, so that one arriving soon after waits. A timeout with an
    // empty queue does not restart it, and the next balloon shows at once.
    balloonTimer_->start();
}

QIcon TTrayIcon::IndexIcon(float index, quint32 bandColor, bool heatStress, int alertFlag) {
    const QString text = TTrayModel::IndexText(index);
    const QColor fill = ColorOf(bandColor);
    const QColor ink = ReadableInkOn(fill);
    const bool special = alertFlag == TWbgtAlertArea::SpecialIssued;
    // Any flag other than these two draws no frame.
    const bool alert = special || alertFlag == TWbgtAlertArea::Issued;
    const QColor frame = ColorOf(special ? kSpecialAlertColor : kAlertColor);
    return QIcon(new PaintedIconEngine([=](QPainter& painter, const QRect& rect) {
        QRect face = rect;
        if (alert) {
            painter.fillRect(rect, frame);
            // At 32 pixels the frame is 3 wide, or 5 for a special alert, leaving a face of 26 or
            // 22. At 16 pixels the minimums of 2 and 3 apply, leaving 12 or 10.
            const int width = std::max(special ? 3 : 2, rect.width() / (special ? 6 : 9));
            face = rect.adjusted(width, width, -width, -width);
        }
        if (heatStress) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawEllipse(face);
        } else {
            painter.fillRect(face, fill);
        }
        QFont font = painter.font();
        font.setBold(true);
        // A face 16 high starts at 12 pixels, and one 10 high at 7. The loop below shrinks the
        // text until it fits, but stops at 6 even if it is still too wide.
        font.setPixelSize(std::max(6, face.height() * 3 / 4));
        // Narrow enough for three digits where the width asks for it.
        while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(text) > face.width())
            font.setPixelSize(font.pixelSize() - 1);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(face, Qt::AlignCenter, text);
    }));
}

QIcon TTrayIcon::NeutralIcon() {
    return QIcon(new PaintedIconEngine([](QPainter& painter, const QRect& rect) {
        // Static, so the SVG is parsed at the first drawing and shared by all neutral icons.
        static QSvgRenderer renderer(QStringLiteral(":/sultrix.svg"));
        renderer.render(&painter, rect);
    }));
}
