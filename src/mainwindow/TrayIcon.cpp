#include "mainwindow/TrayIcon.h"

#include "diagnostics/DebugTools.h"
#include "diagnostics/TraceSink.h"
#include "observation/PageReader.h"
#include "widgets/BgrColor.h"

#include <QAction>
#include <QFile>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QSvgRenderer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cmath>
#include <functional>

namespace {

// Draws for the size asked, so that 16 pixels are as sharp as 32.
class PaintedIconEngine : public QIconEngine {
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;
    explicit PaintedIconEngine(Painter paint) : paint_(std::move(paint)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override { paint_(*painter, rect); }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new PaintedIconEngine(paint_); }

private:
    Painter paint_;
};

// The latest valid hour of a day, or nothing before the first.
const TDisComf* LatestValid(const TDisComfs& day) {
    for (int i = day.Count() - 1; i >= 0; --i)
        if (day.Items(i)->Valid())
            return day.Items(i);
    return nullptr;
}

} // namespace

TTrayIcon::TTrayIcon(const QList<QAction*>& menuActions, QObject* parent) : QObject(parent) {
    icon_ = NeutralIcon();
    toolTip_ = QStringLiteral("不快指数表示システム");
    menu_ = new QMenu();
    for (QAction* action : menuActions)
        menu_->addAction(action);
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        WriteLog(GetEIP(), QStringLiteral("TTrayIcon: the desktop has no system tray"), llInfo);
    TrayAvailable(QSystemTrayIcon::isSystemTrayAvailable());
    // A panel started after the program, or restarted, still gets the icon.
    auto* watch = new QTimer(this);
    watch->setInterval(WatchMs);
    connect(watch, &QTimer::timeout, this, [this] { TrayAvailable(QSystemTrayIcon::isSystemTrayAvailable()); });
    watch->start();
}

TTrayIcon::~TTrayIcon() {
    delete tray_;
    delete menu_;
}

void TTrayIcon::TrayAvailable(bool available) {
    if (available == (tray_ != nullptr))
        return;
    if (!available) {
        WriteLog(GetEIP(), QStringLiteral("TTrayIcon: the system tray went away"), llInfo);
        delete tray_;
        tray_ = nullptr;
        return;
    }
    tray_ = new QSystemTrayIcon(icon_, this);
    tray_->setContextMenu(menu_);
    tray_->setToolTip(toolTip_);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit ShowRequested();
    });
    tray_->show();
}

bool TAlertRule::Update(int band, const QDateTime& at) {
    const bool inAlert = AlertBand > 0 && band >= AlertBand;
    bool rose = false;
    if (inAlert && !inAlert_)
        rose = primed_ && (!belowSince_.isValid() || belowSince_.secsTo(at) >= QuietSeconds);
    else if (!inAlert && inAlert_)
        belowSince_ = at;
    primed_ = true;
    inAlert_ = inAlert;
    return rose;
}

void TTrayIcon::Refreshed(const QString& pointName, const TDisComfs& today, const TDisComfs* yesterday,
                          const QString& observedAt) {
    showsFailure_ = false;
    const TDisComf* latest = LatestValid(today);
    if (!latest) {
        SetIcon(NeutralIcon(), pointName + QStringLiteral(" 本日の観測はまだありません"));
        return;
    }
    const int index = latest->Hour() - 1;
    const TDisComf* before = yesterday && index < yesterday->Count() ? yesterday->Items(index) : nullptr;
    const QString summary =
        QStringLiteral("%1 %2時 不快指数 %3 %4")
            .arg(pointName, QString::number(latest->Hour()), latest->GetIndexText(), latest->GetFeeling());
    QString toolTip = summary;
    if (before && before->Valid())
        toolTip += QStringLiteral("（前日 %1）").arg(before->GetIndexText());
    if (!observedAt.isEmpty())
        toolTip += QStringLiteral("\n%1現在").arg(observedAt);
    SetIcon(IndexIcon(latest->GetDiscomfortIndex(), latest->GetColor()), toolTip);

    // Without a tray nobody would see the message: no alerts.
    if (!Alert.Update(TDisComf::Band(latest->GetDiscomfortIndex())) || !tray_)
        return;
    WriteLog(GetEIP(), QStringLiteral("TTrayIcon: 通知 ") + summary, llInfo);
    tray_->showMessage(QStringLiteral("不快指数"), summary, QSystemTrayIcon::Warning);
    emit Alerted(summary);
}

void TTrayIcon::RefreshFailed() {
    showsFailure_ = true;
    SetIcon(NeutralIcon(), QStringLiteral("不快指数表示システム（更新できませんでした）"));
}

void TTrayIcon::SetIcon(const QIcon& icon, const QString& toolTip) {
    icon_ = icon;
    toolTip_ = toolTip;
    if (tray_) {
        tray_->setIcon(icon_);
        tray_->setToolTip(toolTip_);
    }
}

QIcon TTrayIcon::IndexIcon(float index, quint32 bandColor) {
    const QString text = IndexIconText(index);
    const QColor fill = ColorOf(bandColor);
    const QColor ink = ReadableInkOn(fill);
    return QIcon(new PaintedIconEngine([=](QPainter& painter, const QRect& rect) {
        painter.fillRect(rect, fill);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(std::max(6, rect.height() * 3 / 4));
        // Narrow enough for three digits where the width asks for it.
        while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(text) > rect.width())
            font.setPixelSize(font.pixelSize() - 1);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(rect, Qt::AlignCenter, text);
    }));
}

QString TTrayIcon::IndexIconText(float index) {
    return QString::number(qint64(std::trunc(double(index))));
}

QIcon TTrayIcon::NeutralIcon() {
    return QIcon(new PaintedIconEngine([](QPainter& painter, const QRect& rect) {
        static QSvgRenderer renderer(QStringLiteral(":/sultrix.svg"));
        renderer.render(&painter, rect);
    }));
}
