#pragma once

#include "platform/ClientDataSet.h"

#include <array>

// What carries a table's current row to its detail tables.
struct TDataSource {
    ClientDataSet* DataSet;
};

// The point catalogue: areas, their prefectures and their points, and the
// prefectures and municipalities the search offers stations for, loaded once
// from the four table files beside the executable and only read afterwards.
class TDM1 {
public:
    // The area, prefecture, point and town tables, in loading order.
    static constexpr std::array<const char*, 4> TableFiles = {"tblAreaMst.xml", "tblPrefMst.xml", "tblPointMst.xml",
                                                              "tblTownMst.xml"};

    TDM1();

    ClientDataSet CDSArea{QStringLiteral("CDSArea")};
    ClientDataSet CDSPref{QStringLiteral("CDSPref")};
    ClientDataSet CDSPoint{QStringLiteral("CDSPoint")};
    ClientDataSet CDSTown{QStringLiteral("CDSTown")};
    TDataSource DSArea{&CDSArea};
    TDataSource DSPref{&CDSPref};

    // Loads the area, prefecture, point and town tables in that order. A failure ends
    // the loading at its file and passes on (EDatabaseError naming the file);
    // the tables from that one on stay closed.
    void DataModuleCreate();
    // The same from another folder (ending in "/").
    void LoadFrom(const QString& folder);
};
