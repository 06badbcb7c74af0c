#pragma once

#include <QString>

// The heat-stroke alert area of a station as the point catalogue's AlertArea
// column gives it ("44/0", "88/2"): read straight from tblPointMst.xml, so
// that the heat-stress index needs neither the whole catalogue nor the point
// dialog. Empty when the file cannot be read, lacks the column or the station.
QString StationAlertArea(const QString& pointFile, const QString& station);
