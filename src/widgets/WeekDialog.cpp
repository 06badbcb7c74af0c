#include "widgets/WeekDialog.h"

#include "observation/HourIndex.h"
#include "observation/WbgtFiles.h"
#include "platform/JstClock.h"
#include "widgets/Announcer.h"
#include "widgets/BgrColor.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// The scales' spans: the discomfort index's bands from 寒い to たまらない,
// the heat-stress index's levels up to 危険.
// Both in three steps, so that their grid lines are the same and their
// labels fit a small chart at a large font.
constexpr double kDiscomfortMin = 40;
constexpr double kDiscomfortMax = 100;
constexpr double kWbgtMin = 10;
constexpr double kWbgtMax = 40;
constexpr int kValueTicks = 4;
// A value with none this close before it starts a new stretch of line: the
// observations are hourly, the forecast for the days ahead three-hourly.
constexpr qint64 kHourMs = 3600'000;
constexpr qint64 kForecastStepMs = 3 * kHourMs;

// The time axis labels in this machine's zone: each JST time goes in as the
// same wall-clock time there, so that the days are Japan's wherever it runs.
qint64 Ms(const QDateTime& time) {
    const QDateTime jst = ToJst(time);
    return QDateTime(jst.date(), jst.time(), Qt::LocalTime).toMSecsSinceEpoch();
}

// The lines of one kind, broken where hours are missing; the first carries the legend's name.
void AddLine(QChart* chart, const std::vector<TWeekPoint>& points, const QString& name, const QPen& pen,
             qint64 maxStepMs, QValueAxis* values, QDateTimeAxis* time) {
    QLineSeries* series = nullptr;
    qint64 last = 0;
    bool named = false;
    for (const TWeekPoint& point : points) {
        const qint64 at = Ms(point.time);
        if (!series || at - last > maxStepMs) {
            series = new QLineSeries(chart);
            series->setPen(pen);
            series->setPointsVisible(true);
            series->setMarkerSize(5);
            chart->addSeries(series);
            series->attachAxis(time);
            series->attachAxis(values);
            if (!named) {
                series->setName(name);
                named = true;
            } else {
                chart->legend()->markers(series).constFirst()->setVisible(false);
            }
        }
        series->append(double(at), double(point.value));
        // Each hour in its band's or level's colour, as the grid shows it.
        series->setPointConfiguration(series->count() - 1, QXYSeries::PointConfiguration::Color, ColorOf(point.color));
        last = at;
    }
}

// The heat-stress levels from 注意 up, as pale bands behind the lines.
void AddLevelBands(QChart* chart, const TWeekModel& model, QValueAxis* values, QDateTimeAxis* time) {
    for (int level = 1; level <= 4; ++level) {
        const double from = kWbgtLevelEdges[size_t(level - 1)];
        const double to = level < 4 ? kWbgtLevelEdges[size_t(level)] : kWbgtMax;
        auto* lower = new QLineSeries(chart);
        auto* upper = new QLineSeries(chart);
        for (const QDateTime& at : {model.start, model.end}) {
            lower->append(double(Ms(at)), from);
            upper->append(double(Ms(at)), to);
        }
        auto* band = new QAreaSeries(upper, lower);
        QColor color = ColorOf(WbgtLevelColor(level));
        color.setAlpha(45);
        band->setBrush(color);
        band->setPen(Qt::NoPen);
        chart->addSeries(band);
        band->attachAxis(time);
        band->attachAxis(values);
        chart->legend()->markers(band).constFirst()->setVisible(false);
    }
}

QStandardItem* Cell(const QString& text, quint32 color, const QString& spoken) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    if (color != 0) {
        const QColor fill = ColorOf(color);
        item->setBackground(fill);
        item->setForeground(ReadableInkOn(fill));
    }
    item->setToolTip(spoken);
    return item;
}

} // namespace

TWeekDialog::TWeekDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WeekDialog"));
    setWindowTitle(tr("一週間の推移"));
    auto* layout = new QVBoxLayout(this);

    auto* placeRow = new QHBoxLayout;
    PlaceBox = new QComboBox(this);
    PlaceBox->setObjectName(QStringLiteral("WeekPlaceBox"));
    auto* placeLabel = new QLabel(tr("地点(&P)"), this);
    placeLabel->setBuddy(PlaceBox);
    placeRow->addWidget(placeLabel);
    placeRow->addWidget(PlaceBox, 1);
    layout->addLayout(placeRow);

    ChartView = new QChartView(this);
    ChartView->setObjectName(QStringLiteral("WeekChart"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setMinimumSize(420, 160);
    // The table below says the same, row by row: the chart takes no focus.
    ChartView->setFocusPolicy(Qt::NoFocus);
    ChartView->setAccessibleName(tr("一週間の推移のグラフ"));
    ChartView->setAccessibleDescription(tr("同じ内容を下の表で一日ずつ読めます"));
    // The chart and the table share the height as the user drags the bar between them.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setChildrenCollapsible(false);
    split->addWidget(ChartView);
    layout->addWidget(split, 1);

    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("WeekNote"));
    NoteLabel->setWordWrap(true);

    Rows = new QStandardItemModel(0, 4, this);
    Rows->setHorizontalHeaderLabels({tr("日付"), tr("不快指数の最高"), tr("暑さ指数の最高"), tr("夜の最低気温")});
    Table = new QTableView(this);
    Table->setObjectName(QStringLiteral("WeekTable"));
    Table->setModel(Rows);
    Table->setAccessibleName(tr("一日ずつの表"));
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setTabKeyNavigation(false);
    Table->verticalHeader()->hide();
    // A cell too long for its column, as at a large font, takes a second line.
    Table->setWordWrap(true);
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    split->addWidget(Table);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(NoteLabel);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    placeSaid_ = new Announcer(this);
    placeSaid_->setObjectName(QStringLiteral("WeekPlaceSaid"));
    layout->addWidget(placeSaid_);
    SpeakComboValue(PlaceBox, placeLabel, placeSaid_);
    connect(PlaceBox, &QComboBox::activated, this, [this] { emit PlaceChosen(Station()); });
    setTabOrder(PlaceBox, Table);
    resize(760, 760);
}

TWeekDialog::~TWeekDialog() = default;

void TWeekDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Table->setFocus();
}

void TWeekDialog::SetPlaces(const QList<std::pair<QString, QString>>& places, const QString& current) {
    const QSignalBlocker quiet(PlaceBox);
    PlaceBox->clear();
    for (const auto& [station, name] : places)
        PlaceBox->addItem(name, station);
    PlaceBox->setCurrentIndex(std::max(0, PlaceBox->findData(current)));
    PlaceBox->setAccessibleDescription(PlaceBox->currentText());
}

QString TWeekDialog::Station() const {
    return PlaceBox->currentData().toString();
}

void TWeekDialog::ShowWeek(const TWeekModel& model) {
    if (model.station != Station())
        return;
    setWindowTitle(model.title);
    NoteLabel->setText(model.note);
    NoteLabel->setToolTip(model.noteDetail);
    NoteLabel->setVisible(!model.note.isEmpty());
    ShowChart(model);
    ShowTable(model);
}

void TWeekDialog::ShowChart(const TWeekModel& model) {
    auto* chart = new QChart;
    // The desktop's dark or light, as the rest of the window follows it.
    if (palette().color(QPalette::Window).lightness() < 128)
        chart->setTheme(QChart::ChartThemeDark);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));

    auto* time = new QDateTimeAxis(chart);
    time->setFormat(QStringLiteral("M/d"));
    time->setRange(QDateTime::fromMSecsSinceEpoch(Ms(model.start)), QDateTime::fromMSecsSinceEpoch(Ms(model.end)));
    time->setTickCount(int(model.start.daysTo(model.end)) + 1);
    chart->addAxis(time, Qt::AlignBottom);
    auto* discomfort = new QValueAxis(chart);
    discomfort->setRange(kDiscomfortMin, kDiscomfortMax);
    discomfort->setTitleText(tr("不快指数"));
    discomfort->setLabelFormat(QStringLiteral("%d"));
    discomfort->setTickCount(kValueTicks);
    chart->addAxis(discomfort, Qt::AlignLeft);
    auto* wbgt = new QValueAxis(chart);
    wbgt->setRange(kWbgtMin, kWbgtMax);
    wbgt->setTitleText(tr("暑さ指数"));
    wbgt->setLabelFormat(QStringLiteral("%d"));
    wbgt->setTickCount(kValueTicks);
    chart->addAxis(wbgt, Qt::AlignRight);

    AddLevelBands(chart, model, wbgt, time);
    const QColor ink = palette().color(QPalette::WindowText);
    // Told apart by more than colour: the discomfort index thick, the heat
    // stress thin, its forecast dashed.
    AddLine(chart, model.discomfort, tr("不快指数（観測）"), QPen(ink, 2.5), kHourMs, discomfort, time);
    AddLine(chart, model.wbgt, tr("暑さ指数（推計）"), QPen(QColor(0xC0, 0x40, 0x00), 1.5), kHourMs, wbgt, time);
    AddLine(chart, model.wbgtForecast, tr("暑さ指数（予報）"), QPen(QColor(0xC0, 0x40, 0x00), 1.5, Qt::DashLine),
            kForecastStepMs, wbgt, time);
    if (model.now >= model.start && model.now <= model.end) {
        auto* now = new QLineSeries(chart);
        now->setName(tr("現在"));
        now->setPen(QPen(ink, 1, Qt::DotLine));
        now->append(double(Ms(model.now)), kWbgtMin);
        now->append(double(Ms(model.now)), kWbgtMax);
        chart->addSeries(now);
        now->attachAxis(time);
        now->attachAxis(wbgt);
    }
    // The view owns its chart and drops the one before.
    QChart* before = ChartView->chart();
    ChartView->setChart(chart);
    delete before;
}

void TWeekDialog::ShowTable(const TWeekModel& model) {
    const int current = Table->currentIndex().isValid() ? Table->currentIndex().row() : -1;
    Rows->setRowCount(0);
    int today = 0;
    for (const TWeekRow& row : model.rows) {
        const QString spoken = row.Spoken();
        if (row.day == model.today)
            today = Rows->rowCount();
        Rows->appendRow({Cell(row.date, 0, spoken), Cell(row.discomfort, row.discomfortColor, spoken),
                         Cell(row.wbgt, row.wbgtColor, spoken), Cell(row.night, 0, spoken)});
    }
    // Where the keyboard was, or today the first time.
    const int chosen = current >= 0 && current < Rows->rowCount() ? current : today;
    if (Rows->rowCount() > 0) {
        Table->setCurrentIndex(Rows->index(chosen, 0));
        Table->scrollTo(Rows->index(chosen, 0));
    }
}
