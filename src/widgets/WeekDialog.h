#pragma once

#include "core/WeekModel.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <utility>

class Announcer;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QStandardItemModel;
class QTableView;

// The week view: a place's past seven days, today and the two forecast days,
// as a chart of the hourly indexes and as a table a screen reader and the
// keyboard read, one row a day. It paints one place's model whole, and
// nothing of a place not chosen.
class TWeekDialog : public QDialog {
    Q_OBJECT
public:
    explicit TWeekDialog(QWidget* parent = nullptr);
    ~TWeekDialog() override;

    // The places to choose among, as (station, name); current is chosen.
    void SetPlaces(const QList<std::pair<QString, QString>>& places, const QString& current);
    QString Station() const;
    // Shows the week of the place chosen; a model of another is left aside.
    void ShowWeek(const TWeekModel& model);

    QComboBox* PlaceBox = nullptr;
    QChartView* ChartView = nullptr;
    QTableView* Table = nullptr;
    QLabel* NoteLabel = nullptr;
    QStandardItemModel* Rows = nullptr;

signals:
    void PlaceChosen(const QString& station);

protected:
    // Opens with the keyboard in the table, on today.
    void showEvent(QShowEvent* event) override;

private:
    void ShowChart(const TWeekModel& model);
    void ShowTable(const TWeekModel& model);
    // Says a place chosen by keyboard.
    Announcer* placeSaid_ = nullptr;
};
