/*
 * Turns the HTML table of one day's hourly temperatures and humidities into observations, and
 * works out each one's discomfort index, band, colour and wording. GetURL and ReadAnswer both go
 * through ReadPage, which decodes the bytes and hands them to SetLines; that cuts the table into
 * CellList. GetValue must come after, since it finds the columns from the heading cells in
 * CellList and appends the hours to ObservationList. AddReading fills the same list from plain
 * numbers, without a page. On the page route exceptions stop here, most of them in the error log,
 * so a caller learns of a failure from the observations' count and validity.
 */
#include "observation/UnitDisComfort.h"

#include "diagnostics/DebugTools.h"
#include "diagnostics/TraceSink.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/ScopeGuard.h"
#include "platform/TextLines.h"

#include <cmath>

// ---------------------------------------------------------------- TDisComf

const std::array<QString, 8> TDisComf::FeelingWords = {
    QStringLiteral("寒い"),           QStringLiteral("肌寒い"),           QStringLiteral("何も感じない"),
    QStringLiteral("快い"),           QStringLiteral("暑くない"),         QStringLiteral("やや暑い"),
    QStringLiteral("暑くて汗が出る"), QStringLiteral("暑くてたまらない"),
};

// Indexed by Band, in step with FeelingWords. The bytes run 0x00BBGGRR, so the last, 0x00180ACF,
// is red CF, green 0A, blue 18.
const std::array<quint32, 8> TDisComf::BandColors = {
    0x00998C15, 0x00F1E99C, 0x009BF2D8, 0x009BE6F0, 0x009CB3EF, 0x006F72E3, 0x005E48D7, 0x00180ACF,
};

TDisComf::TDisComf(TDisComfs* owner) : owner_(owner) {
    Reset();
}

// Leaves a valid observation of 0 degrees and 0 %, whose index would be 46.3. The hour and the two
// texts are not touched.
void TDisComf::Reset() {
    valid_ = true;
    temperature_ = 0;
    humidity_ = 0;
}

// The setters can only take validity away, never give it back, so one bad value of the pair is
// enough, in either order. Refused text leaves the number and text as they were; accepted text is
// kept as the page wrote it, for display.
void TDisComf::SetTemperature(const QString& text) {
    const ParsedNumber number = TextToNumber(text);
    if (number.status != ParsedNumber::Ok || !IsPlausibleTemperature(float(number.value))) {
        valid_ = false;
        return;
    }
    temperature_ = float(number.value);
    temperatureText_ = text;
}

void TDisComf::SetHumidity(const QString& text) {
    const ParsedNumber number = TextToNumber(text);
    // Without a humidity there is no index: one made with 0 % would be far too comfortable.
    if (number.status != ParsedNumber::Ok || !IsPlausibleHumidity(float(number.value))) {
        valid_ = false;
        return;
    }
    humidity_ = float(number.value);
    humidityText_ = text;
}

// Both ends count as plausible. A NaN fails both comparisons and is refused.
bool TDisComf::IsPlausibleTemperature(float celsius) {
    return celsius >= MinTemperature && celsius <= MaxTemperature;
}

bool TDisComf::IsPlausibleHumidity(float percent) {
    return percent >= 0 && percent <= 100;
}

namespace {

// The value given in tenths (25.3, 60, 72.5) as a whole number of tenths, or
// nothing when the stored single is no such value (a page's 25.33).
std::optional<qint64> Tenths(float value) {
    // Written as a negated comparison so that NaN is turned away along with values too large.
    if (!(std::fabs(value) < 1e6f))
        return std::nullopt;
    // The rounded tenths must give back the very same single: 25.3 becomes 253 and returns to
    // 25.3, while 25.33 also becomes 253 but returns as 25.3 and is refused.
    const double tenths = std::round(double(value) * 10.0);
    if (float(tenths / 10.0) != value)
        return std::nullopt;
    return qint64(tenths);
}

} // namespace

// Computed afresh at each call and without looking at validity; the text, colour and feeling
// getters check that first.
float TDisComf::GetDiscomfortIndex() const {
    const long double f = 1.0L / 10.0L;
    // Inputs given in tenths have an exact decimal index: in millionths it is
    // 81000·T + H·(99·T − 14300) + 46300000 with T and H in tenths. Rounding
    // that whole number rounds every exact half away from zero, as by hand,
    // which the binary arithmetic below cannot promise (67.45 would be 67.4).
    const std::optional<qint64> t10 = Tenths(temperature_);
    const std::optional<qint64> h10 = Tenths(humidity_);
    if (t10 && h10) {
        // For 25.3 degrees and 60 %, T is 253 and H is 600: 20493000 + 600 · 10747 + 46300000 =
        // 73241200, that is 73.2412.
        const qint64 millionths = 81000 * *t10 + *h10 * (99 * *t10 - 14300) + 46300000;
        // Integer division drops the fraction towards zero, so half a tenth is added to the
        // magnitude and the sign put back afterwards: 67450000 becomes 67500000, then 675, then
        // 67.5.
        const qint64 magnitude = (millionths >= 0 ? millionths : -millionths) + 50000;
        const qint64 n = (millionths >= 0 ? 1 : -1) * (magnitude / 100000);
        return float(static_cast<long double>(n) * f);
    }
    // Step by step in 80-bit extended precision, so that the rounding comes
    // out the same on every build.
    const long double t = temperature_;
    const long double h = humidity_;
    const long double a = 0.81L * t;
    const long double b = 0.01L * h;
    const long double c = 0.99L * t - 14.3L;
    const long double raw = (a + b * c) + 46.3L;
    const long double q = raw / f;
    const long double shifted = raw >= 0 ? q + 0.5L : q - 0.5L;
    // trunc must land in a signed 64-bit integer.
    constexpr long double lowest = -9223372036854775809.0L;
    constexpr long double limit = 9223372036854775808.0L;
    // Converting a value outside the integer's range is undefined, so it throws before the cast.
    // The negated test catches NaN too.
    if (!(shifted > lowest && shifted < limit))
        throw EMathError(QStringLiteral("浮動小数点演算が無効です"));
    const qint64 n = qint64(shifted);
    return float(static_cast<long double>(n) * f);
}

// A threshold belongs to the band above it: 74.9 is band 4, 75.0 is band 5. The index is already
// rounded to tenths, so 74.95 counts as 75.0. Stopping at 7 keeps the result inside the
// eight-entry tables.
int TDisComf::Band(float discomfortIndex) {
    static constexpr float thresholds[] = {55.0f, 60.0f, 65.0f, 70.0f, 75.0f, 80.0f, 85.0f};
    int band = 0;
    while (band < 7 && !(discomfortIndex < thresholds[band]))
        ++band;
    return band;
}

// Not valid gives 0, which is no band's colour.
quint32 TDisComf::GetColor() const {
    return valid_ ? BandColors[Band(GetDiscomfortIndex())] : 0;
}

QString TDisComf::GetColorText() const {
    return valid_ ? QString::number(GetColor()) : QString();
}

QString TDisComf::GetFeeling() const {
    return valid_ ? FeelingWords[Band(GetDiscomfortIndex())] : QString();
}

QString TDisComf::GetIndexText() const {
    return valid_ ? FormatTenths(static_cast<long double>(GetDiscomfortIndex())) : QString();
}

QString TDisComf::GetTemperatureText() const {
    return valid_ ? temperatureText_ : QString();
}

QString TDisComf::GetHumidityText() const {
    return valid_ ? humidityText_ : QString();
}

QString TDisComf::GetHourText() const {
    return valid_ ? QString::number(hour_) : QString();
}

// ---------------------------------------------------------------- TDisComfs

const std::array<QString, 4> TDisComfs::HeaderCells = {
    QStringLiteral("<td class=\"time top_left\">時刻</td>"),
    QStringLiteral("<td class=\"block top bgcolor\">気温</td>"),
    QStringLiteral("<td class=\"block top bgcolor\">湿度</td>"),
    QStringLiteral("<td class=\"time left\">時</td>"),
};
const QString TDisComfs::ValueCellStart = QStringLiteral("<td class=\"block middle\">");
const QString TDisComfs::CellEnd = QStringLiteral("</td>");

namespace {

// Left without its closing bracket so that cells with any attributes match.
const QString kCellStart = QStringLiteral("<td");

// Compares whole entries, not parts of them, and gives the first match or -1.
qsizetype IndexOfIgnoringCase(const QStringList& list, const QString& text) {
    // Case folding works unit by unit, so only texts of equal length can match.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].size() == text.size() && list[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Cuts the cells that end on line; what is left after the last one stays in
// line (the beginning of the next cell).
void CutCells(QString& line, QString& cell, bool& inCell, QStringList& cells) {
    qsizetype end;
    while ((end = line.indexOf(TDisComfs::CellEnd)) >= 0) {
        end += TDisComfs::CellEnd.size();
        // A cell that closes the line leaves nothing open. Otherwise inCell stays true, and the
        // caller carries the rest over to the next line.
        if (end == line.size()) {
            cells.append(cell.isEmpty() ? line : cell + line);
            cell.clear();
            line.clear();
            inCell = false;
        } else {
            cells.append(cell + line.first(end));
            cell.clear();
            line.remove(0, end);
            // Drops markup between two cells, such as a row's end and start. With no further cell
            // on the line the rest is kept, and the next cell will begin with it.
            const qsizetype next = line.indexOf(kCellStart);
            if (next >= 0)
                line.remove(0, next);
        }
    }
}

// Gives the cells in page order, row after row, starting at the heading line. A cell spread over
// several lines is joined without separators; one still open at the last line is left out.
QStringList CutTable(const QStringList& lines, qsizetype first) {
    QStringList cells;
    bool inCell = false;
    QString cell;
    for (qsizetype i = first; i < lines.size(); ++i) {
        QString line = lines[i];
        if (inCell) {
            if (line.contains(TDisComfs::CellEnd)) {
                CutCells(line, cell, inCell, cells);
                cell = line;
            } else {
                cell += line;
            }
        } else if (line.contains(kCellStart)) {
            inCell = true;
            cell.clear();
            CutCells(line, cell, inCell, cells);
            cell = line;
        }
    }
    return cells;
}

// The exception is how GetValue notices a table that is too short.
const QString& CellAt(const QStringList& cells, qsizetype position) {
    if (position < 0 || position >= cells.size())
        throw EListError::IndexOutOfRange(position);
    return cells[position];
}

// A cell without the value marker comes back whole, for the setters to judge; one with the marker
// but no end gives empty text.
QString CellValue(const QString& cell) {
    const qsizetype start = cell.indexOf(TDisComfs::ValueCellStart);
    if (start < 0)
        return cell;
    const qsizetype valueStart = start + TDisComfs::ValueCellStart.size();
    const qsizetype end = cell.indexOf(TDisComfs::CellEnd, valueStart);
    return end < 0 ? QString() : cell.sliced(valueStart, end - valueStart);
}

} // namespace

TDisComfs::TDisComfs() = default;
TDisComfs::~TDisComfs() = default;

// The list owns the observation. The pointer survives later additions, because each object is held
// separately, but not Clear.
TDisComf* TDisComfs::Add() {
    ObservationList.push_back(std::make_unique<TDisComf>(this));
    return ObservationList.back().get();
}

// A missing or implausible reading still takes its place in the list, not valid and with empty
// texts. The index uses the numbers as given; only the texts are rounded, so 25.34 shows as 25.3.
TDisComf* TDisComfs::AddReading(int hour, std::optional<float> temperature, std::optional<float> humidity) {
    TDisComf* observation = Add();
    observation->hour_ = hour;
    if (!temperature || !humidity || !TDisComf::IsPlausibleTemperature(*temperature) ||
        !TDisComf::IsPlausibleHumidity(*humidity)) {
        observation->valid_ = false;
        return observation;
    }
    observation->temperature_ = *temperature;
    observation->humidity_ = *humidity;
    observation->temperatureText_ = QString::number(*temperature, 'f', 1);
    observation->humidityText_ = QString::number(*humidity, 'f', 0);
    return observation;
}

void TDisComfs::Clear() {
    ObservationList.clear();
}

TDisComf* TDisComfs::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError::IndexOutOfRange(index);
    return ObservationList[size_t(index)].get();
}

void TDisComfs::GetURL(const QString& url) {
    ReadPage([&] { return HttpClient::GetAndWait(url, Timeouts); });
}

void TDisComfs::ReadAnswer(HttpReply& answer) {
    ReadPage([&] { return answer.TakeBody(); });
}

// The body comes as a function so that fetching it also happens inside the try: a failed request
// is logged like a failed decoding, and CellList keeps its earlier cells.
void TDisComfs::ReadPage(const std::function<QByteArray()>& body) {
    WriteLog(GetEIP(), QStringLiteral("TDisComfs.GetURL"), llProcStart);
    ScopeGuard end([] { WriteLog(GetEIP(), QStringLiteral("TDisComfs.GetURL"), llProcEnd); });
    try {
        SetLines(DecodeUtf8Lines(body()));
    } catch (const std::exception& e) {
        WriteErrorLog(GetEIP(), QStringLiteral("TDisComfs.GetURL:") + ExceptionMessage(e));
    }
}

void TDisComfs::SetLines(const QStringList& lines) {
    WriteLog(GetEIP(), QStringLiteral("TDisComfs.SetLines"), llProcStart);
    try {
        QStringList work;
        work.reserve(lines.size());
        // Tabs go first, because the heading is looked for as an entire line and an indented one
        // would not match.
        for (const QString& line : lines)
            work.append(line.contains(u'\t') ? QString(line).remove(u'\t') : line);
        const qsizetype first = IndexOfIgnoringCase(work, HeaderCells[0]);
        if (first >= 0)
            CellList = CutTable(work, first);
    } catch (...) {
        // A page that cannot be cut leaves the previous cells; nothing is reported.
    }
    WriteLog(GetEIP(), QStringLiteral("TDisComfs.SetLines"), llProcEnd);
}

// Appends without clearing, so a second call without Clear adds the hours again. If a heading is
// missing, nothing is added.
void TDisComfs::GetValue() {
    WriteLog(GetEIP(), QStringLiteral("TDisComfs.GetValue"), llProcStart);
    ScopeGuard end([] { WriteLog(GetEIP(), QStringLiteral("TDisComfs.GetValue"), llProcEnd); });
    try {
        qsizetype a = IndexOfIgnoringCase(CellList, HeaderCells[0]);
        qsizetype s = IndexOfIgnoringCase(CellList, HeaderCells[3]);
        qsizetype t = IndexOfIgnoringCase(CellList, HeaderCells[1]);
        qsizetype h = IndexOfIgnoringCase(CellList, HeaderCells[2]);
        // Relative to the top-left cell: s is the row length, t and h columns.
        if (0 <= a && a < s)
            s -= a;
        if (t >= 0 && t > a)
            t -= a;
        if (h >= 0 && h > a)
            h -= a;
        if (a < 0 || s < 0 || t < 0 || h < 0)
            return;
        for (int hour = 1; hour <= 24; ++hour) {
            TDisComf* observation = Add();
            observation->hour_ = hour;
            // Row 0 is the heading, row 1 the 時 row, row hour + 1 holds the hour.
            // An hour counts only once both its cells are read: a table that
            // ends inside the hour leaves it not valid.
            observation->valid_ = false;
            // With the top-left cell at 0, 気温 at 2, 湿度 at 3 and 時 at 4, rows are 4 long: hour 1
            // starts at cell 8, its temperature is cell 10 and its humidity cell 11.
            const qsizetype rowStart = a + s * (hour + 1);
            const QString temperature = CellValue(CellAt(CellList, rowStart + t));
            const QString humidity = CellValue(CellAt(CellList, rowStart + h));
            // Must precede the setters, which may clear it again.
            observation->valid_ = true;
            observation->SetTemperature(temperature);
            observation->SetHumidity(humidity);
        }
    } catch (const std::exception& e) {
        // A short table ends the loop here. Cut off after hour 14, it leaves 15 observations, the
        // last not valid, and none for the later hours.
        WriteErrorLog(GetEIP(), QStringLiteral("TDisComfs.GetValue:") + ExceptionMessage(e));
    }
}
