#include "mainwindow/TrayIcon.h"

#include "diagnostics/DebugTools.h"
#include "diagnostics/TraceSink.h"
#include "observation/PageReader.h"
#include "observation/WbgtReadings.h"
#include "observation/WindowModel.h"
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
    notifier_ = new TDesktopNotifier(this);
    connect(notifier_, &TDesktopNotifier::Activated, this, [this] {
        WriteLog(GetEIP(), QStringLiteral("TTrayIcon: a notification was clicked"), llInfo);
        emit ShowRequested();
    });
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
    tray_->setToolTip(PlainToolTip(ToolTip()));
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit ShowRequested();
    });
    connect(tray_, &QSystemTrayIcon::messageClicked, this, &TTrayIcon::ShowRequested);
    tray_->show();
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

    if (Alert.Update(TDisComf::Band(latest->GetDiscomfortIndex()), latest->Hour()))
        Notify(QStringLiteral("不快指数"), summary);
}

void TTrayIcon::WbgtRefreshed(const QString& pointName, const TWbgtReadings& wbgt) {
    if (wbgt.state != TWbgtReadings::State::Read) {
        wbgtLine_.clear();
        SetIcon(icon_, toolTip_);
        return;
    }
    const auto text = [](const TWbgtValue& value) { return WbgtWithLevel(value.wbgt); };
    wbgtLine_ =
        wbgt.latest ? QStringLiteral("暑さ指数 %1　%2時").arg(text(*wbgt.latest)).arg(wbgt.latest->hour) : QString();
    SetIcon(icon_, toolTip_);

    // The higher of now and the next three hours decides.
    std::optional<TWbgtValue> highest = wbgt.latest;
    bool forecast = false;
    if (wbgt.comingHours && (!highest || wbgt.comingHours->wbgt > highest->wbgt)) {
        highest = wbgt.comingHours;
        forecast = true;
    }
    const TWbgtValue* observed = wbgt.latest ? &*wbgt.latest : (highest ? &*highest : nullptr);
    const qint64 observedHour = observed ? WbgtHourCount(*observed) : 0;
    if (WbgtAlert.Update(highest ? std::optional<float>(highest->wbgt) : std::nullopt, observedHour)) {
        Notify(QStringLiteral("暑さ指数"), QStringLiteral("%1 %2時%3 暑さ指数 %4")
                                               .arg(pointName)
                                               .arg(highest->hour)
                                               .arg(forecast ? QStringLiteral("（予報）") : QString(), text(*highest)));
    }
    for (const auto& [flag, day, issuedAt, when] :
         {std::tuple{wbgt.alertToday, wbgt.day, wbgt.alertTodayIssuedAt, QStringLiteral("本日")},
          std::tuple{wbgt.alertTomorrow, wbgt.day.addDays(1), wbgt.alertTomorrowIssuedAt, QStringLiteral("明日")}}) {
        if (WbgtAlert.AreaAlert(flag, wbgt.areaName, day, issuedAt))
            Notify(QStringLiteral("熱中症警戒アラート"),
                   QStringLiteral("%1（%2）%3").arg(WbgtAlertText(flag), when, wbgt.areaName));
    }
}

void TTrayIcon::Notify(const QString& title, const QString& body) {
    // The discomfort index's line keeps its old words; the others name their title.
    const QString line = title == QStringLiteral("不快指数") ? body : title + QStringLiteral("：") + body;
    WriteLog(GetEIP(), QStringLiteral("TTrayIcon: 通知 ") + line, llInfo);
    notifier_->Notify(title, body, [this, title, body] { ShowBalloon(title, body); });
    emit Alerted(body);
}

// Without a notification service the tray's balloon shows it, where there is a tray.
void TTrayIcon::ShowBalloon(const QString& title, const QString& body) {
    if (tray_)
        tray_->showMessage(title, body, QSystemTrayIcon::Warning);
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
        tray_->setToolTip(PlainToolTip(ToolTip()));
    }
}

QString TTrayIcon::ToolTip() const {
    return wbgtLine_.isEmpty() ? toolTip_ : toolTip_ + u'\n' + wbgtLine_;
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
