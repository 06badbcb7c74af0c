#pragma once

#include "platform/Expected.h"
#include "platform/IniFile.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The settings file (the executable's path with ".ini", in ConfigFolder()):
// where the observations are and which point the user chose (section "URL"),
// when to alert (sections "Alert" and "WBGT"), what the tray shows ("Tray"),
// what closing the window does and the language ("Window") and the watched
// places ("Watch"). Read when created. The point keys of "URL" are written
// when the user confirms a point (Write), everything else when the user
// confirms the settings window (WriteChoices).
enum class TObservationSource { Amedas, Pages };
// What the tray icon shows: the heat-stress index while it is 警戒 or above
// (and the discomfort index otherwise), or always the discomfort index.
enum class TTrayShows { Danger, Discomfort };

// What the user does in the heat, whose guidance and limit the program speaks
// of: daily life, sport, or work of an intensity, used to the heat or not.
enum class TActivityKind { Daily, Sport, Work };
enum class TWorkIntensity { Rest, Light, Moderate };
struct TActivity {
    TActivityKind kind = TActivityKind::Daily;
    // Of work: the lower limits by default, as for a body not used to the heat.
    TWorkIntensity work = TWorkIntensity::Moderate;
    bool usedToHeat = false;
    bool operator==(const TActivity&) const = default;
};

// When a day's heat is sudden for a body not yet used to it: a coming day's
// highest heat-stress index at From or more after fewer than HotDays of the
// seven days before reached From, or Jump or more above the mean of the three
// days before. The program's own rule, its numbers settings.
struct TAcclimatisationRule {
    float from = 25;
    int hotDays = 4;
    float jump = 3;
    bool operator==(const TAcclimatisationRule&) const = default;
};
class TIniFileData {
public:
    static constexpr QStringView DefaultTodayPrefix = u"http://www.jma.go.jp/jp/amedas_h/today-";
    static constexpr QStringView DefaultYesterdayPrefix = u"http://www.jma.go.jp/jp/amedas_h/yesterday-";
    // Stored with "&amp;" exactly as written; nothing decodes it.
    static constexpr QStringView DefaultPointURL = u"72086.html?groupCode=54&amp;areaCode=000";
    static constexpr QStringView DefaultPointName = u"高松";
    // 香川県, the default point's heat-stroke alert area.
    static constexpr QStringView DefaultPointAlertArea = u"72/0";
    static constexpr QStringView DefaultAmedasBase = u"https://www.jma.go.jp/bosai/amedas/";
    // 6, 「暑くて汗が出る」.
    static constexpr int DefaultAlertBand = 6;
    static constexpr QStringView DefaultWbgtBase = u"https://www.wbgt.env.go.jp/";
    // 厳重警戒.
    static constexpr float DefaultWbgtAlert = 28;

    TIniFileData(); // Reset, then Read
    virtual ~TIniFileData() = default;

    QString TodayPrefix;
    QString YesterdayPrefix;
    QString PointURL;
    QString PointName;
    // The point's heat-stroke alert area as the catalogue gives it ("72/0"),
    // stored beside it so that a start needs no catalogue for it; empty in
    // files of earlier versions.
    QString PointAlertArea;
    // As the file stores it, with the station it is of: "72086:72/0".
    QString StoredPointAlertArea() const;
    // The point of another copy (the point dialog's choice): its numbers,
    // address, name and alert area, nothing else.
    void TakePoint(const TIniFileData& chosen);
    int AreaNo = 0;
    int PrefNo = 0;
    int PointNo = 0;
    // Read beside the point keys above, and written with the settings
    // window's choices: "Source" as it stands (empty when missing) and "AmedasBase".
    QString Source;
    QString AmedasBase;
    // Section "Alert", key "Band": the band from which on a rise of the latest
    // hour is announced (0 or below: never). A text that is no band 0 to 7
    // gives the default; either is said in ReadWarnings.
    int AlertBand = DefaultAlertBand;
    // Section "WBGT": "Base", the heat-stress index service's address, and
    // "Alert", the index from which it is announced (0 or below: never; a
    // text that is no index 0 to 60 gives the default; either is said in
    // ReadWarnings).
    QString WbgtBase;
    float WbgtAlert = DefaultWbgtAlert;
    // "Alert" missing or "activity": the alert follows the activity's limit
    // (the work's reference value; 28 otherwise) and WbgtAlert is not used.
    bool WbgtAlertFollowsActivity = true;
    // Section "WBGT", "Enabled": 0 turns the heat-stress index off, keeping its address.
    bool WbgtEnabled = true;
    // Section "WBGT", "AreaAlerts": 0 announces no 熱中症警戒アラート.
    bool NotifyAreaAlerts = true;
    // Section "Tray", "Shows": "danger" or "discomfort".
    TTrayShows TrayShows = TTrayShows::Danger;
    // Section "Window", "CloseToTray": where a tray exists, closing the window
    // hides it there (1) or ends the program (0).
    bool CloseToTray = true;
    // Section "Window", "Language": "ja" or "en"; empty: the desktop's. Taken
    // at the start; anything else is said in ReadWarnings and gives empty.
    QString Language;
    // Section "Activity": "For" (daily, sport or work), "Work" (rest, light or
    // moderate) and "UsedToHeat" (1 or 0); the acclimatisation rule's numbers
    // "HeatFrom", "HotDays" and "Jump"; and whether the news of a body not
    // used to the heat ("Acclimatisation") and of a hot night ("Night") is
    // announced (1 or 0). A value that cannot be used gives the default, said
    // in ReadWarnings.
    TActivity Activity;
    TAcclimatisationRule Acclimatisation;
    bool NotifyAcclimatisation = true;
    bool NotifyNight = true;
    // Section "Watch", key "Points": up to five places watched beside the
    // shown one, by five-digit station number, in the user's order
    // ("44132,62078"). A text that is no station number, a repeated one and
    // any after the fifth are left out, and said in ReadWarnings.
    static constexpr int MaxWatched = 5;
    QStringList WatchedStations;
    // Why the last Read fell back to defaults; empty when it did not. The first
    // Read runs before the log opens, so the window reports it once it is.
    QString ReadFailure;
    // The values of the last Read that could not be used as written, each with
    // what was used instead; reported by the window like ReadFailure.
    QStringList ReadWarnings;
    // Why the last Write stored nothing; empty when it stored everything.
    QString WriteFailure;

    // The language setting as stored, read before anything else so that
    // every text is made in it; empty where there is none or it is unreadable.
    static QString StoredLanguage();

    void Reset();
    // What a start with no settings file uses: Reset and the default point.
    void UseDefaults();
    // Failures are reported to the trace sink and swallowed.
    void Read();
    void Write();

    // Everything but the point, in one replace of the file: the source and
    // its addresses, both alerts, the heat-stress switches, the tray, the
    // window and the watched places. Other keys and comments stay. Fails like Write.
    void WriteChoices();
    // The addresses the chosen source and the heat-stress index would use
    // that are no http or https address (a base must end with "/"), each
    // named with why; empty when all can be used.
    QStringList AddressProblems() const;
    // The heat-stress index service to ask; empty when the index is off.
    QString WbgtService() const { return WbgtEnabled ? WbgtBase : QString(); }

    QString GetTodayURL() const { return TodayPrefix + PointURL; }
    QString GetYesterdayURL() const { return YesterdayPrefix + PointURL; }

    // "amedas" or "pages"; without a Source key the observation service,
    // unless Today or Yesterday name a page server other than the retired
    // one. Any other Source text is a Failure naming it.
    Expected<TObservationSource> ObservationSource() const;
    // The five digits PointURL starts with; empty when it starts with none
    // (a page of the old kind may be named anyhow).
    QString StationCode() const;
    // Why StationCode is empty, naming PointURL.
    QString NoStationCodeReason() const;

    // The executable's name with its extension replaced by ".ini", in the
    // folder of the files the program writes.
    static QString SettingsFileName();

private:
    void ReadActivity(const IniFile& ini);
    void Store(const QString& what, const QList<IniFile::Section>& sections);
};
