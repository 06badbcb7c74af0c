#pragma once

#include "observation/DayHours.h"
#include "platform/Expected.h"
#include "platform/HttpClient.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The observations of one hourly-observation page. Every operation that reads
// the page reports to the trace sink and never lets a bad page or a failed
// request escape.
class TDisComfs : public TDayHours {
public:
    static const std::array<QString, 4> HeaderCells;
    static const QString ValueCellStart;
    static const QString CellEnd;

    TDisComfs();
    ~TDisComfs() override;

    // Reads a page's answer that has arrived, with its trace lines
    // ("TDisComfs.GetURL") and failure report.
    void ReadAnswer(HttpReply& answer);
    void SetLines(const QStringList& lines);
    void GetValue();

    const QStringList& Cells() const { return CellList; }

private:
    void ReadPage(const std::function<Expected<QByteArray>()>& body);

    QStringList CellList;
};
