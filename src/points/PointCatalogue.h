#pragma once

#include "platform/ClientDataSet.h"

#include <array>

// What carries a table's current row to its detail tables.
struct TDataSource {
    ClientDataSet* DataSet;
};

// The point catalogue: areas, their prefectures and their points, loaded once
// from the three table files beside the executable and only read afterwards.
class TDM1 {
public:
    // The area, prefecture and point tables, in loading order.
    static constexpr std::array<const char*, 3> TableFiles = {"tblAreaMst.xml", "tblPrefMst.xml", "tblPointMst.xml"};

    TDM1();

    ClientDataSet CDSArea{QStringLiteral("CDSArea")};
    ClientDataSet CDSPref{QStringLiteral("CDSPref")};
    ClientDataSet CDSPoint{QStringLiteral("CDSPoint")};
    TDataSource DSArea{&CDSArea};
    TDataSource DSPref{&CDSPref};

    // Loads area, prefecture and point tables in that order. A failure ends
    // the loading at its file and passes on (EDatabaseError naming the file);
    // the tables from that one on stay closed.
    void DataModuleCreate();
    // The same from another folder (ending in "/").
    void LoadFrom(const QString& folder);
};
