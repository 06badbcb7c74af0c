#include "observation/PageReader.h"

#include "diagnostics/TraceSink.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/ScopeGuard.h"
#include "platform/TextLines.h"

#include <cmath>

const std::array<QString, 4> TDisComfs::HeaderCells = {
    QStringLiteral("<td class=\"time top_left\">時刻</td>"),
    QStringLiteral("<td class=\"block top bgcolor\">気温</td>"),
    QStringLiteral("<td class=\"block top bgcolor\">湿度</td>"),
    QStringLiteral("<td class=\"time left\">時</td>"),
};
const QString TDisComfs::ValueCellStart = QStringLiteral("<td class=\"block middle\">");
const QString TDisComfs::CellEnd = QStringLiteral("</td>");

namespace {

const QString kCellStart = QStringLiteral("<td");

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
        // A line that ends exactly with the end tag leaves no cell open. Anything after the tag
        // keeps inCell set, and the caller carries that remainder over to the following line.
        if (end == line.size()) {
            cells.append(cell.isEmpty() ? line : cell + line);
            cell.clear();
            line.clear();
            inCell = false;
        } else {
            cells.append(cell + line.first(end));
            cell.clear();
            line.remove(0, end);
            // Text between two cells is dropped, but when no further cell starts on the line the
            // remainder stays and ends up in front of the next cell.
            const qsizetype next = line.indexOf(kCellStart);
            if (next >= 0)
                line.remove(0, next);
        }
    }
}

QStringList CutTable(const QStringList& lines, qsizetype first) {
    QStringList cells;
    bool inCell = false;
    QString cell;
    for (qsizetype i = first; i < lines.size(); ++i) {
        QString line = lines[i];
        if (inCell) {
            // Lines without an end tag are joined with no separator, so a cell spread over several
            // lines becomes one string. A cell still open after the last line is not added.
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

// A cell past the table's end is the list-index failure the old reader reported.
Expected<QString> CellAt(const QStringList& cells, qsizetype position) {
    if (position < 0 || position >= cells.size())
        return Failure{EListError::IndexOutOfRange(position).Message()};
    return cells[position];
}

QString CellValue(const QString& cell) {
    // The opening tag is searched for, not expected at position 0, because CutCells can leave text
    // in front of it. A cell without that tag is returned whole, for the setters to accept or
    // reject.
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

void TDisComfs::ReadAnswer(HttpReply& answer) {
    ReadPage([&]() -> Expected<QByteArray> {
        // A page that did not come is reported as reading it failed.
        if (!answer.Ok())
            return Failure{answer.Error().isEmpty() ? QStringLiteral("The request has not finished") : answer.Error()};
        return answer.TakeBody();
    });
}

void TDisComfs::ReadPage(const std::function<Expected<QByteArray>()>& body) {
    WriteLog(QStringLiteral("TDisComfs.GetURL"), llProcStart);
    ScopeGuard end([] { WriteLog(QStringLiteral("TDisComfs.GetURL"), llProcEnd); });
    const Expected<QByteArray> page = body();
    if (!page) {
        WriteErrorLog(QStringLiteral("TDisComfs.GetURL:") + page.Error());
        return;
    }
    SetLines(DecodeUtf8Lines(*page));
}

void TDisComfs::SetLines(const QStringList& lines) {
    WriteLog(QStringLiteral("TDisComfs.SetLines"), llProcStart);
    QStringList work;
    work.reserve(lines.size());
    for (const QString& line : lines)
        work.append(line.contains(u'\t') ? QString(line).remove(u'\t') : line);
    // A page without the table leaves the previous cells.
    const qsizetype first = IndexOfIgnoringCase(work, HeaderCells[0]);
    if (first >= 0)
        CellList = CutTable(work, first);
    WriteLog(QStringLiteral("TDisComfs.SetLines"), llProcEnd);
}

void TDisComfs::GetValue() {
    WriteLog(QStringLiteral("TDisComfs.GetValue"), llProcStart);
    ScopeGuard end([] { WriteLog(QStringLiteral("TDisComfs.GetValue"), llProcEnd); });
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
        // ends inside the hour leaves it not valid, and the rest unread.
        observation->valid_ = false;
        const qsizetype rowStart = a + s * (hour + 1);
        const Expected<QString> temperature = CellAt(CellList, rowStart + t);
        const Expected<QString> humidity = temperature ? CellAt(CellList, rowStart + h) : temperature;
        if (!humidity) {
            WriteErrorLog(QStringLiteral("TDisComfs.GetValue:") + humidity.Error());
            return;
        }
        observation->valid_ = true;
        observation->SetTemperature(CellValue(*temperature));
        observation->SetHumidity(CellValue(*humidity));
    }
}
