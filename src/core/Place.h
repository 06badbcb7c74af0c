#pragma once

#include "core/TrayModel.h"
#include "core/WeekModel.h"
#include "core/WindowModel.h"
#include "observation/DayReadings.h"
#include "observation/WbgtReadings.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class HttpClient;
class TAmedasSource;
class TDaySource;
class TIniFileData;
class TKeptFiles;
class TPageSource;
class TWbgtSource;
class TWeekSource;

// One station the program follows (home, a watched place, or one shown for a
// while) and all it knows of it: its readers, with the finished blocks and
// files they hold, what they last brought, the window's and the tray's view
// of it and its alert rules' state. Its days and its heat-stress files are
// read on their own: neither waits for the other, nor for another place.
class TPlace : public QObject {
    Q_OBJECT
public:
    TPlace(HttpClient& http, const QString& station, const QString& name, QObject* parent = nullptr);
    ~TPlace() override;
    TPlace(const TPlace&) = delete;
    TPlace& operator=(const TPlace&) = delete;

    const QString& Station() const { return station_; }
    const QString& Name() const { return name_; }
    void SetName(const QString& name);

    // The shown place's requests go ahead of the watched places', those
    // still waiting in the queue too.
    void SetShown(bool shown);
    bool Shown() const { return shown_; }
    // Where its finished files are kept between runs; none by default.
    void SetKept(TKeptFiles* kept);

    // Reads its days from the source the settings name (their point is this
    // place's). False, doing nothing, while a read of its days runs. Settings
    // that name nothing readable answer a failure at once.
    bool ReadDays(const TIniFileData& settings);
    // Reads its heat-stress files for the day its days show, or the clock's
    // when they are old or not read; an empty base turns them off. False,
    // doing nothing, while they are read.
    bool ReadWbgt(const QString& base);
    // Drops the reads under way; nothing more is answered for them.
    void Abandon();
    void AbandonWbgt();
    // Another observation source: its days go and load anew; the heat-stress
    // index and the rules' state stay.
    void Forget();
    bool ReadingDays() const { return readingDays_; }
    bool ReadingWbgt() const { return readingWbgt_; }
    bool Reading() const { return readingDays_ || readingWbgt_; }
    // When its days were last asked for; invalid before the first time.
    const QDateTime& DaysAskedAt() const { return daysAskedAt_; }

    // What its reads brought. Today and yesterday as last read; the latest
    // failure of today apart, so that what was read stays shown.
    bool HasDays() const { return bool(days_.today); }
    const TDayReadings& Days() const { return days_; }
    const QString& Failure() const { return failure_; }
    const TWbgtReadings& Wbgt() const { return wbgt_; }
    // The heat-stress reader, for the alert area it asks for.
    TWbgtSource& WbgtSource() const { return *wbgtSource_; }

    // Its answers, as the reads bring them; public so that a test can answer
    // in their place. Each updates the window's and the tray's view of the
    // place and says Changed with the tray's news.
    void AnswerDays(const TDayReadings& readings);
    void AnswerWbgt(const TWbgtReadings& wbgt);

    // Its seven days before today, read when first asked for (the week view)
    // and again when its day has moved on. False, doing nothing, while they are read.
    // withBlocks false: the heat-stress estimates alone, for the rules.
    bool ReadWeek(const TIniFileData& settings, bool withBlocks = true);
    bool ReadingWeek() const { return readingWeek_; }
    // Null before they were first read.
    const TWeekReadings* Week() const;
    // The week view of it: the week with its live days and heat-stress index.
    TWeekModel WeekModel() const;

    // What the window shows of it, and what the tray and its rules say.
    TWindowModel Window;
    TTrayModel Tray;

signals:
    // Its days or its heat-stress index changed. daysChanged: the grid's days
    // did, so that the latest hour is brought into view. news: what the
    // tray's rules made of it.
    void Changed(bool daysChanged, const QList<TNotification>& news);
    // A read ended: its days' (with today, or failed) or its heat-stress files'.
    void DaysReadEnded();
    void WbgtReadEnded();
    // Its week was read; the week view also follows Changed.
    void WeekChanged();

private:
    void OnDaysRead(TDaySource* source);
    void OnTodayRead();
    void OnWbgtRead();
    void EndDays(const TDayReadings& readings);
    QDateTime WbgtDay() const;

    HttpClient& http_;
    QString station_;
    QString name_;
    bool shown_ = false;
    TPageSource* pages_;
    TAmedasSource* amedas_;
    TWbgtSource* wbgtSource_;
    TWeekSource* week_;
    bool readingWeek_ = false;
    bool weekRead_ = false;
    QString weekAmedasBase_;
    QString weekWbgtBase_;
    TDaySource* daysSource_ = nullptr;
    bool readingDays_ = false;
    bool readingWbgt_ = false;
    QString wbgtBase_;
    // The day the heat-stress files last asked for are of.
    QDate wbgtDay_;
    QDateTime daysAskedAt_;
    TDayReadings days_;
    QString failure_;
    TWbgtReadings wbgt_;
};
