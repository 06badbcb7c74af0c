/*
 * Loads the settings from an ini file into the public fields of one object and writes them back in
 * two separate groups, the chosen point and everything else. Read takes each key through a small
 * reader that puts a default in place of unusable text and adds a line to ReadWarnings, while an
 * exception drops the whole file in favour of UseDefaults and fills ReadFailure. Write and
 * WriteChoices both go through Store, which refuses to touch the file while ReadFailure is set, so
 * a successful Read has to come before any write. The remaining methods work on the fields in
 * memory: they check the addresses, settle the observation source and take the station number from
 * PointURL.
 */
#include "settings/Settings.h"

#include "diagnostics/TraceSink.h"
#include "platform/AppPaths.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {
// The texts shown to the user, in the language installed.
class Text {
    // Gives tr() the translation context "Settings", which the free function AddressProblem needs
    // as it belongs to no class with a tr() of its own.
    Q_DECLARE_TR_FUNCTIONS(Settings)
};
} // namespace

namespace {
const QString kSection = QStringLiteral("URL");
// The catalogue's numbers of the default point, 高松.
constexpr int kDefaultAreaNo = 9;
// These numbers, DefaultPointURL, DefaultPointName and DefaultPointAlertArea describe one and the
// same point. Read uses them key by key and UseDefaults all together, so a new default point means
// changing the whole set.
constexpr int kDefaultPrefNo = 1;
constexpr int kDefaultPointNo = 1;

// The agency's retired page addresses, over either scheme.
bool IsRetiredPrefix(const QString& prefix, QStringView builtIn) {
    const QStringView path = builtIn.mid(builtIn.indexOf(u"://"));
    return prefix == builtIn || prefix == QStringLiteral("https") + path.toString();
}
} // namespace

// A value the user plainly meant as "never" (zero or below) turns the alert
// off; any other value that is no band gives the default. Both are said.
static int ReadAlertBand(const IniFile& ini, QStringList& warnings) {
    const QString text = ini.ReadString(QStringLiteral("Alert"), QStringLiteral("Band"), QString());
    if (text.isEmpty())
        return TIniFileData::DefaultAlertBand;
    int band = 0;
    const bool isNumber = IniFile::ParseInteger(text, band);
    // 0 is a valid way to write "never" and passes without a warning; only a number below 0 is
    // reported, and it becomes 0, so the next WriteChoices stores 0 in its place.
    if (isNumber && band >= 0 && band <= 7)
        return band;
    if (isNumber && band < 0) {
        // The text is cut to 40 characters, here and in the other readers, so that a damaged line
        // cannot flood the log or the window.
        warnings.append(QStringLiteral("[Alert] Band=%1 is below 0: the alert is off").arg(text.left(40)));
        return 0;
    }
    warnings.append(QStringLiteral("[Alert] Band=%1 is no band 0 to 7: %2 is used")
                        .arg(text.left(40))
                        .arg(TIniFileData::DefaultAlertBand));
    return TIniFileData::DefaultAlertBand;
}

// The index from which the heat-stress index is announced; 0 or below is never.
static float ReadWbgtAlert(const IniFile& ini, QStringList& warnings) {
    const QString text = ini.ReadString(QStringLiteral("WBGT"), QStringLiteral("Alert"), QString());
    if (text.isEmpty())
        return TIniFileData::DefaultWbgtAlert;
    const ParsedNumber number = TextToNumber(text);
    // The finite test comes before the sign test: minus infinity would otherwise count as "below
    // 0" and turn the alert off instead of giving the default.
    const bool isNumber = number.status == ParsedNumber::Ok && std::isfinite(double(number.value));
    if (isNumber && number.value >= 0 && number.value <= 60)
        return float(number.value);
    if (isNumber && number.value < 0) {
        warnings.append(QStringLiteral("[WBGT] Alert=%1 is below 0: the alert is off").arg(text.left(40)));
        return 0;
    }
    warnings.append(QStringLiteral("[WBGT] Alert=%1 is no heat-stress index 0 to 60: %2 is used")
                        .arg(text.left(40))
                        .arg(double(TIniFileData::DefaultWbgtAlert)));
    return TIniFileData::DefaultWbgtAlert;
}

// One of the words, case aside; anything else gives the default (the first), said.
static int ReadWord(const IniFile& ini, const QString& section, const QString& key, const QStringList& words,
                    int defaultIndex, QStringList& warnings) {
    // The result is a position in words, which ReadActivity casts straight to an enum.
    // defaultIndex has to be a valid position, since it also picks the word named in the warning.
    const QString text = ini.ReadString(section, key, QString()).trimmed();
    if (text.isEmpty())
        return defaultIndex;
    for (int i = 0; i < words.size(); ++i)
        if (text.compare(words[i], Qt::CaseInsensitive) == 0)
            return i;
    // All five texts go into one arg call, which fills the places in a single pass; a "%5" in the
    // user's text is therefore not taken for a place to fill.
    warnings.append(QStringLiteral("[%1] %2=%3 is none of %4: %5 is used")
                        .arg(section, key, text.left(40), words.join(QStringLiteral(", ")), words[defaultIndex]));
    return defaultIndex;
}

// A number from low to high; anything else gives the default, said.
static double ReadNumber(const IniFile& ini, const QString& section, const QString& key, double low, double high,
                         double defaultValue, QStringList& warnings) {
    const QString text = ini.ReadString(section, key, QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    const ParsedNumber number = TextToNumber(text);
    // Both limits are allowed values: with 15 to 40, the texts 15 and 40 are taken and 14.9 gives
    // the default.
    if (number.status == ParsedNumber::Ok && std::isfinite(double(number.value)) && number.value >= low &&
        number.value <= high)
        return double(number.value);
    warnings.append(QStringLiteral("[%1] %2=%3 is no number %4 to %5: %6 is used")
                        .arg(section, key, text.left(40))
                        .arg(low)
                        .arg(high)
                        .arg(defaultValue));
    return defaultValue;
}

// The order is that of TActivityKind and, below, of TWorkIntensity: ReadActivity casts a position
// to the enum and WriteChoices uses the enum as a position. A new word has to go to the same place
// in both, or files would be read as another activity.
const QStringList kActivityWords = {QStringLiteral("daily"), QStringLiteral("sport"), QStringLiteral("work")};
const QStringList kWorkWords = {QStringLiteral("rest"), QStringLiteral("light"), QStringLiteral("moderate")};

// "1" or "0"; anything else gives the default, said.
static bool ReadSwitch(const IniFile& ini, const QString& section, const QString& key, bool defaultValue,
                       QStringList& warnings) {
    const QString text = ini.ReadString(section, key, QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    // Nothing but these two texts is understood: "true" or "yes" gives the default with a warning,
    // even where the default is off.
    if (text == u"1" || text == u"0")
        return text == u"1";
    warnings.append(QStringLiteral("[%1] %2=%3 is neither 1 nor 0: %4 is used")
                        .arg(section, key, text.left(40), defaultValue ? QStringLiteral("1") : QStringLiteral("0")));
    return defaultValue;
}

// A missing key and "danger" both give Danger silently; other text than the two words gives it
// too, but with a warning.
static TTrayShows ReadTrayShows(const IniFile& ini, QStringList& warnings) {
    const QString text = ini.ReadString(QStringLiteral("Tray"), QStringLiteral("Shows"), QString()).trimmed();
    if (text.compare(QStringLiteral("discomfort"), Qt::CaseInsensitive) == 0)
        return TTrayShows::Discomfort;
    if (!text.isEmpty() && text.compare(QStringLiteral("danger"), Qt::CaseInsensitive) != 0)
        warnings.append(
            QStringLiteral("[Tray] Shows=%1 is neither danger nor discomfort: danger is used").arg(text.left(40)));
    return TTrayShows::Danger;
}

static QString ReadLanguage(const IniFile& ini, QStringList& warnings) {
    QString text = ini.ReadString(QStringLiteral("Window"), QStringLiteral("Language"), QString()).trimmed();
    // The comparison minds case, unlike that of the other words: "EN" is refused with a warning.
    // Empty is a valid value and stands for the desktop's language.
    if (text.isEmpty() || text == u"ja" || text == u"en")
        return text;
    warnings.append(
        QStringLiteral("[Window] Language=%1 is neither ja nor en: the desktop's language is used").arg(text.left(40)));
    return QString();
}

QString TIniFileData::StoredLanguage() {
    // Filled and then dropped: Read goes through the same key and keeps the warning in
    // ReadWarnings, where the window finds it.
    QStringList saidByRead;
    try {
        return ReadLanguage(IniFile(SettingsFileName()), saidByRead);
    } catch (const std::exception&) {
        // An unreadable file is said by Read; the desktop's language serves.
        return QString();
    }
}

// home: the shown station, which is read anyway and takes none of the places.
// Each kind of number left out is said once, however many there are.
// "72086:72/0": the area stored with the station it is of, so that a point
// changed by hand never takes the area of the one before.
static QString ReadPointAlertArea(const IniFile& ini, const QString& pointUrl) {
    const QString stored = ini.ReadString(kSection, QStringLiteral("AlertArea"), QString());
    // With no area stored, only the exact default address gets the built-in area. Another point
    // gets an empty one, as its area cannot be told from the address.
    if (stored.isEmpty() && pointUrl == TIniFileData::DefaultPointURL)
        return TIniFileData::DefaultPointAlertArea.toString();
    // With "72086:72/0" stored, the station is "72086" and the area "72/0". It is used for
    // "72086.html" but not for "44132.html", which gives an empty area. The length test keeps a
    // short text such as "72" from matching an equally short address.
    const QString station = stored.section(u':', 0, 0);
    return station.size() == 5 && station == pointUrl.left(5) ? stored.section(u':', 1) : QString();
}

void TIniFileData::TakePoint(const TIniFileData& chosen) {
    AreaNo = chosen.AreaNo;
    PrefNo = chosen.PrefNo;
    PointNo = chosen.PointNo;
    PointURL = chosen.PointURL;
    PointName = chosen.PointName;
    // Has to go along with PointURL: StoredPointAlertArea labels the area with the digits of the
    // present address, so an area left behind would be stored as that of the new station.
    PointAlertArea = chosen.PointAlertArea;
}

// The counterpart of ReadPointAlertArea: "72086.html" with the area "72/0" gives "72086:72/0".
// Without an area the text is empty rather than a bare "72086:".
QString TIniFileData::StoredPointAlertArea() const {
    return PointAlertArea.isEmpty() ? QString() : PointURL.left(5) + u':' + PointAlertArea;
}

// home is the first five characters of PointURL. It may stand in the list without using up a
// place, so the result can hold MaxWatched stations and home besides.
static QStringList ReadWatchedStations(const IniFile& ini, const QString& home, QStringList& warnings) {
    const QString text = ini.ReadString(QStringLiteral("Watch"), QStringLiteral("Points"), QString());
    QStringList stations;
    QStringList malformed;
    QStringList repeated;
    QStringList beyond;
    // Empty parts, as in "44132,,62078", are skipped silently. A part of blanks only is not empty
    // until it is trimmed, so it is reported as malformed.
    for (QString station : text.split(u',', Qt::SkipEmptyParts)) {
        station = station.trimmed();
        // Compares with '0' to '9' because QChar::isDigit would also accept the digits of other
        // scripts.
        const bool fiveDigits = station.size() == 5 && std::all_of(station.begin(), station.end(),
                                                                   [](QChar c) { return c >= u'0' && c <= u'9'; });
        // Places used so far, home not counted. With home and four others in the list its size is
        // 5 but places is 4, so one more fits; at size 6 places is 5 and the next goes to beyond.
        // home itself is still taken after five others, thanks to the second half of that test.
        const qsizetype places = stations.size() - (stations.contains(home) ? 1 : 0);
        if (!fiveDigits)
            malformed.append(QStringLiteral("\"%1\"").arg(station.left(40)));
        else if (stations.contains(station))
            repeated.append(station);
        else if (places == TIniFileData::MaxWatched && station != home)
            beyond.append(station);
        else
            stations.append(station);
    }
    // A few examples name the numbers; the count says how many in all.
    const auto some = [](const QStringList& numbers) {
        // Five numbers come out as the first three followed by "… (5 in all)"; up to three are
        // simply listed.
        const QString named = numbers.mid(0, 3).join(QStringLiteral(", "));
        return numbers.size() <= 3 ? named : QStringLiteral("%1 … (%2 in all)").arg(named).arg(numbers.size());
    };
    if (!malformed.isEmpty())
        warnings.append(
            QStringLiteral("[Watch] Points: %1 is no five-digit station number: left out").arg(some(malformed)));
    if (!repeated.isEmpty())
        warnings.append(QStringLiteral("[Watch] Points: %1 is repeated: left out").arg(some(repeated)));
    if (!beyond.isEmpty())
        warnings.append(QStringLiteral("[Watch] Points: %1 is more than %2 places: left out")
                            .arg(some(beyond))
                            .arg(TIniFileData::MaxWatched));
    return stations;
}

// Creating an object reads the file, so a fresh TIniFileData holds what is stored and not what
// another object has changed in memory.
TIniFileData::TIniFileData() {
    Reset();
    Read();
}

void TIniFileData::UseDefaults() {
    // Has to come first, as it clears the point fields that the lines below fill.
    Reset();
    PointURL = DefaultPointURL.toString();
    PointName = DefaultPointName.toString();
    PointAlertArea = DefaultPointAlertArea.toString();
    AreaNo = kDefaultAreaNo;
    PrefNo = kDefaultPrefNo;
    PointNo = kDefaultPointNo;
}

// Leaves the point empty, with its numbers at 0; UseDefaults or Read supplies one. ReadFailure,
// ReadWarnings and WriteFailure are deliberately not among the fields set here: Read calls this
// through UseDefaults after it has noted the failure, and clearing ReadFailure would let Store
// overwrite the unreadable file.
void TIniFileData::Reset() {
    TodayPrefix = DefaultTodayPrefix.toString();
    YesterdayPrefix = DefaultYesterdayPrefix.toString();
    PointURL.clear();
    PointName.clear();
    PointAlertArea.clear();
    AreaNo = 0;
    PrefNo = 0;
    PointNo = 0;
    Source.clear();
    AmedasBase = DefaultAmedasBase.toString();
    AlertBand = DefaultAlertBand;
    WbgtBase = DefaultWbgtBase.toString();
    WbgtAlert = DefaultWbgtAlert;
    WbgtAlertFollowsActivity = true;
    WbgtEnabled = true;
    NotifyAreaAlerts = true;
    TrayShows = TTrayShows::Danger;
    CloseToTray = true;
    Language.clear();
    WatchedStations.clear();
    Activity = TActivity();
    Acclimatisation = TAcclimatisationRule();
    NotifyAcclimatisation = true;
    NotifyNight = true;
}

QString TIniFileData::SettingsFileName() {
    // Only the file name of the executable is kept, so "/opt/x/prog" gives "prog.ini". Nothing is
    // put between the two parts, so ConfigFolder() has to end with a separator.
    return ConfigFolder() + QFileInfo(ChangeFileExt(ExecutablePath(), QStringLiteral(".ini"))).fileName();
}

// A file that is there but is no UTF-8 text (binary, UTF-16) reads as all
// defaults without a parse error; say so.
static void CheckIsText(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || QFileInfo(fileName).isDir())
        return; // the reads themselves report what is wrong
    const QByteArray bytes = file.readAll();
    // Stateless makes a character cut off at the end of the file an error; otherwise the decoder
    // would hold the incomplete bytes back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() does its work only when its result is turned into a string. The variable has to
    // stay although nothing reads it, or hasError() would be asked before any byte was decoded.
    const QString text = utf8.decode(bytes);
    // The zero byte needs its own test because it is valid UTF-8: plain Latin text in UTF-16
    // without a byte order mark has one in every character and would decode without an error.
    if (utf8.hasError() || bytes.contains('\0'))
        throw EInOutError(QStringLiteral("The settings file %1 is not UTF-8 text").arg(fileName));
}

// Asked before ReadWbgtAlert, which knows only numbers and would warn about the word "activity".
static bool ReadWbgtAlertFollowsActivity(const IniFile& ini) {
    const QString text = ini.ReadString(QStringLiteral("WBGT"), QStringLiteral("Alert"), QString()).trimmed();
    return text.isEmpty() || text.compare(QStringLiteral("activity"), Qt::CaseInsensitive) == 0;
}

void TIniFileData::ReadActivity(const IniFile& ini) {
    const QString section = QStringLiteral("Activity");
    Activity.kind = TActivityKind(ReadWord(ini, section, QStringLiteral("For"), kActivityWords, 0, ReadWarnings));
    // The default is position 2, "moderate", as in TActivity itself.
    Activity.work = TWorkIntensity(ReadWord(ini, section, QStringLiteral("Work"), kWorkWords, 2, ReadWarnings));
    Activity.usedToHeat = ReadSwitch(ini, section, QStringLiteral("UsedToHeat"), false, ReadWarnings);
    // A fresh rule supplies the defaults, so these numbers are kept in one place, the struct.
    const TAcclimatisationRule rule;
    Acclimatisation.from =
        float(ReadNumber(ini, section, QStringLiteral("HeatFrom"), 15, 40, double(rule.from), ReadWarnings));
    // Read as a number with a fraction and then cut to a whole one: 4.7 lies within 1 to 7 and
    // counts as 4.
    Acclimatisation.hotDays =
        int(ReadNumber(ini, section, QStringLiteral("HotDays"), 1, 7, rule.hotDays, ReadWarnings));
    Acclimatisation.jump =
        float(ReadNumber(ini, section, QStringLiteral("Jump"), 0.5, 15, double(rule.jump), ReadWarnings));
    NotifyAcclimatisation = ReadSwitch(ini, section, QStringLiteral("Acclimatisation"), true, ReadWarnings);
    NotifyNight = ReadSwitch(ini, section, QStringLiteral("Night"), true, ReadWarnings);
}

void TIniFileData::Read() {
    WriteLog(QStringLiteral("TIniFileData.Read"), llProcStart);
    const IniFile ini(SettingsFileName());
    // Cleared at the start of each Read, so reading a repaired file successfully allows Store to
    // write again.
    ReadFailure.clear();
    ReadWarnings.clear();
    try {
        // Each field takes its value as soon as it is read, so a failure part
        // way leaves the earlier fields read and the later ones as they were.
        TodayPrefix = ini.ReadString(kSection, QStringLiteral("Today"), DefaultTodayPrefix.toString());
        YesterdayPrefix = ini.ReadString(kSection, QStringLiteral("Yesterday"), DefaultYesterdayPrefix.toString());
        PointURL = ini.ReadString(kSection, QStringLiteral("URL"), DefaultPointURL.toString());
        PointName = ini.ReadString(kSection, QStringLiteral("PointName"), DefaultPointName.toString());
        // Needs PointURL from the lines above to tell whether the stored area belongs to this
        // point; ReadWatchedStations further down needs it for home.
        PointAlertArea = ReadPointAlertArea(ini, PointURL);
        AreaNo = ini.ReadInteger(kSection, QStringLiteral("AreaNo"), kDefaultAreaNo);
        PrefNo = ini.ReadInteger(kSection, QStringLiteral("PrefNo"), kDefaultPrefNo);
        PointNo = ini.ReadInteger(kSection, QStringLiteral("PointNo"), kDefaultPointNo);
        Source = ini.ReadString(kSection, QStringLiteral("Source"), QString());
        AmedasBase = ini.ReadString(kSection, QStringLiteral("AmedasBase"), DefaultAmedasBase.toString());
        AlertBand = ReadAlertBand(ini, ReadWarnings);
        WbgtBase = ini.ReadString(QStringLiteral("WBGT"), QStringLiteral("Base"), DefaultWbgtBase.toString());
        WbgtAlertFollowsActivity = ReadWbgtAlertFollowsActivity(ini);
        // While the alert follows the activity the number is only a filler, set to the default so
        // that no old value remains.
        WbgtAlert = WbgtAlertFollowsActivity ? DefaultWbgtAlert : ReadWbgtAlert(ini, ReadWarnings);
        WbgtEnabled = ReadSwitch(ini, QStringLiteral("WBGT"), QStringLiteral("Enabled"), true, ReadWarnings);
        NotifyAreaAlerts = ReadSwitch(ini, QStringLiteral("WBGT"), QStringLiteral("AreaAlerts"), true, ReadWarnings);
        TrayShows = ReadTrayShows(ini, ReadWarnings);
        CloseToTray = ReadSwitch(ini, QStringLiteral("Window"), QStringLiteral("CloseToTray"), true, ReadWarnings);
        Language = ReadLanguage(ini, ReadWarnings);
        WatchedStations = ReadWatchedStations(ini, PointURL.left(5), ReadWarnings);
        ReadActivity(ini);
        // Throws for a file that is no text, and the catch then replaces every value taken above
        // with the defaults. Without this such a file would pass for an empty one, and the next
        // Write would replace it.
        CheckIsText(ini.FileName());
    } catch (const std::exception& e) {
        ReadFailure = ExceptionMessage(e);
        // Nothing of a file that could not be read is believed: the program
        // runs as with no file at all (高松), and the file is never rewritten.
        UseDefaults();
        // These warnings speak of values that UseDefaults has just thrown away; ReadFailure alone
        // tells what happened.
        ReadWarnings.clear();
        WriteErrorLog(QStringLiteral("TIniFileData.Read:") + ReadFailure);
    }
    for (const QString& warning : ReadWarnings)
        WriteLog(QStringLiteral("TIniFileData: ") + warning, llWarning);
    WriteLog(QStringLiteral("TIniFileData.Read"), llProcEnd);
}

// One replace of the file with the sections, between the trace lines of
// what: a kill part way can never store one point's page under another's
// name. A file that could not be read is never rewritten: that would lose
// what the user wrote in it.
void TIniFileData::Store(const QString& what, const QList<IniFile::Section>& sections) {
    WriteLog(what, llProcStart);
    IniFile ini(SettingsFileName());
    // Cleared on every call, so it speaks of the latest Write or WriteChoices only.
    WriteFailure.clear();
    try {
        // Thrown inside the try so that a refusal takes the same way as a failed write: into
        // WriteFailure and the error log, with the caller seeing no exception. It lasts until a
        // Read succeeds, even if the file has been repaired meanwhile.
        if (!ReadFailure.isEmpty())
            throw EInOutError(QStringLiteral("The settings file %1 could not be read, so it is not written: %2")
                                  .arg(ini.FileName(), ReadFailure));
        ini.WriteSections(sections);
    } catch (const std::exception& e) {
        WriteFailure = ExceptionMessage(e);
        WriteErrorLog(what + u':' + WriteFailure);
    }
    WriteLog(what, llProcEnd);
}

// Stores the point as a whole: address, numbers, name and alert area have to change together, as
// the area is labelled with the station in the address.
void TIniFileData::Write() {
    Store(QStringLiteral("TIniFileData.Write"), {{kSection,
                                                  {{QStringLiteral("URL"), PointURL},
                                                   {QStringLiteral("AreaNo"), QString::number(AreaNo)},
                                                   {QStringLiteral("PrefNo"), QString::number(PrefNo)},
                                                   {QStringLiteral("PointNo"), QString::number(PointNo)},
                                                   {QStringLiteral("PointName"), PointName},
                                                   {QStringLiteral("AlertArea"), StoredPointAlertArea()},
                                                   {QStringLiteral("Today"), TodayPrefix},
                                                   {QStringLiteral("Yesterday"), YesterdayPrefix}}}});
}

// Writes the two texts ReadSwitch accepts, so a stored switch reads back without a warning.
static QString SwitchText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Each value is written in the form its reader accepts. An empty Source stays empty, so
// ObservationSource goes on deciding by the addresses. While the alert follows the activity,
// "activity" takes the place of WbgtAlert, whose number is then not kept. The float numbers are
// written with six significant digits, which hides the rounding of a float: 28.3 is stored as
// "28.3", not as 28.299999.
void TIniFileData::WriteChoices() {
    Store(QStringLiteral("TIniFileData.WriteChoices"),
          {{kSection,
            {{QStringLiteral("Source"), Source},
             {QStringLiteral("AmedasBase"), AmedasBase},
             {QStringLiteral("Today"), TodayPrefix},
             {QStringLiteral("Yesterday"), YesterdayPrefix}}},
           {QStringLiteral("Alert"), {{QStringLiteral("Band"), QString::number(AlertBand)}}},
           {QStringLiteral("WBGT"),
            {{QStringLiteral("Enabled"), SwitchText(WbgtEnabled)},
             {QStringLiteral("Alert"),
              WbgtAlertFollowsActivity ? QStringLiteral("activity") : QString::number(double(WbgtAlert))},
             {QStringLiteral("AreaAlerts"), SwitchText(NotifyAreaAlerts)},
             {QStringLiteral("Base"), WbgtBase}}},
           {QStringLiteral("Tray"),
            {{QStringLiteral("Shows"),
              TrayShows == TTrayShows::Danger ? QStringLiteral("danger") : QStringLiteral("discomfort")}}},
           {QStringLiteral("Window"),
            {{QStringLiteral("CloseToTray"), SwitchText(CloseToTray)}, {QStringLiteral("Language"), Language}}},
           {QStringLiteral("Watch"), {{QStringLiteral("Points"), WatchedStations.join(u',')}}},
           {QStringLiteral("Activity"),
            {{QStringLiteral("For"), kActivityWords[int(Activity.kind)]},
             {QStringLiteral("Work"), kWorkWords[int(Activity.work)]},
             {QStringLiteral("UsedToHeat"), SwitchText(Activity.usedToHeat)},
             {QStringLiteral("HeatFrom"), QString::number(double(Acclimatisation.from))},
             {QStringLiteral("HotDays"), QString::number(Acclimatisation.hotDays)},
             {QStringLiteral("Jump"), QString::number(double(Acclimatisation.jump))},
             {QStringLiteral("Acclimatisation"), SwitchText(NotifyAcclimatisation)},
             {QStringLiteral("Night"), SwitchText(NotifyNight)}}}});
}

// Why an address cannot be used, the first reason that applies; empty when it can.
static QString AddressProblem(const QString& address, bool isBase) {
    if (address.isEmpty())
        return Text::tr("アドレスが空です");
    if (std::any_of(address.begin(), address.end(), [](QChar c) { return c.isSpace(); }))
        return Text::tr("空白を含めないでください");
    // Captures the scheme, the host with its port and the path; the query and the fragment stay
    // outside, so the tests for dots below look at the path alone.
    static const QRegularExpression shape(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*)://([^/?#]*)([^?#]*)"));
    const QRegularExpressionMatch parts = shape.match(address);
    const QString scheme = parts.captured(1).toLower();
    if (!parts.hasMatch() || (scheme != u"http" && scheme != u"https"))
        return Text::tr("http:// か https:// で始まるアドレスにしてください");
    // The port after the host (an IPv6 host is in brackets).
    const QString authority = parts.captured(2).section(u'@', -1);
    // Any "user:password@" has been cut off above, so its colon is not mistaken for that of a
    // port. In "[::1]:8080" the last colon comes after the bracket and starts a port; in "[::1]"
    // it lies inside and there is none. "host:" with nothing after the colon is refused as a bad
    // port.
    const qsizetype colon = authority.lastIndexOf(u':');
    if (colon >= 0 && colon > authority.lastIndexOf(u']')) {
        bool ok = false;
        const int port = authority.mid(colon + 1).toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return Text::tr("ポート番号は 1 から 65535 の数にしてください");
    }
    const QUrl url(address, QUrl::StrictMode);
    // Tested before isValid() so that a missing host gets its own message instead of the general
    // one about characters.
    if (url.host().isEmpty())
        return Text::tr("ホスト名がありません");
    if (!url.isValid())
        return Text::tr("アドレスに使えない文字があります");
    if (address.contains(u'#'))
        return Text::tr("# から後（フラグメント）は使えません");
    // ".." climbs out of the service's folder however it is written (%2e%2e).
    const QStringList segments = QUrl::fromPercentEncoding(parts.captured(3).toUtf8()).split(u'/');
    // Whole segments are compared after decoding, so "a..b" is allowed while "%2e%2e" is not; a
    // slash written as "%2f" separates segments as well.
    if (segments.contains(QStringLiteral("..")))
        return Text::tr("パスに .. を含めないでください");
    // The requests refuse "." too: it would name the same folder another way.
    if (segments.contains(QStringLiteral(".")))
        return Text::tr("パスに . だけの区切りを含めないでください");
    // Only a base is a folder to which names are added. The page prefixes end in the middle of a
    // name, as "today-" is followed by "72086.html", and need no slash.
    if (isBase && !address.endsWith(u'/'))
        return Text::tr("末尾を / にしてください");
    return {};
}

QStringList TIniFileData::AddressProblems() const {
    struct Used {
        QString what;
        QString address;
        bool isBase;
    };
    QList<Used> used;
    // The dereference relies on the test for an empty Source before it: in that case
    // ObservationSource returns a value and never a Failure. An unknown Source makes pages false,
    // so the observation service's address is the one checked.
    const bool pages = Source.compare(QStringLiteral("pages"), Qt::CaseInsensitive) == 0 ||
                       (Source.isEmpty() && *ObservationSource() == TObservationSource::Pages);
    if (pages) {
        used.append({Text::tr("本日のページ"), TodayPrefix, false});
        used.append({Text::tr("前日のページ"), YesterdayPrefix, false});
    } else {
        used.append({Text::tr("観測サービス"), AmedasBase, true});
    }
    QStringList problems;
    for (const auto& [what, address, isBase] : used)
        if (const QString problem = AddressProblem(address, isBase); !problem.isEmpty())
            problems.append(Text::tr("%1のアドレス「%2」: %3").arg(what, address.left(80), problem));
    // An empty heat-stress address is the old way of turning the index off.
    if (WbgtEnabled && !WbgtBase.isEmpty())
        if (const QString problem = AddressProblem(WbgtBase, true); !problem.isEmpty())
            problems.append(Text::tr("暑さ指数のアドレス「%1」: %2").arg(WbgtBase.left(80), problem));
    return problems;
}

Expected<TObservationSource> TIniFileData::ObservationSource() const {
    // Both prefixes have to be the retired ones. If just one names another server, the pages are
    // used, as the user has set up a source there.
    if (Source.isEmpty())
        return IsRetiredPrefix(TodayPrefix, DefaultTodayPrefix) &&
                       IsRetiredPrefix(YesterdayPrefix, DefaultYesterdayPrefix)
                   ? TObservationSource::Amedas
                   : TObservationSource::Pages;
    if (Source.compare(QStringLiteral("amedas"), Qt::CaseInsensitive) == 0)
        return TObservationSource::Amedas;
    if (Source.compare(QStringLiteral("pages"), Qt::CaseInsensitive) == 0)
        return TObservationSource::Pages;
    // An unknown word is not replaced by a default here, so the caller has to check for the
    // Failure before using the value.
    return Failure{QStringLiteral("Unknown Source \"%1\" in section URL of %2: expected amedas or pages")
                       .arg(Source, SettingsFileName())};
}

QString TIniFileData::StationCode() const {
    QString code = PointURL.left(5);
    const bool fiveDigits =
        code.size() == 5 && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // A sixth digit means a longer number whose first five digits are no station: "72086.html"
    // gives "72086", "720861.html" gives nothing. The size test has to come before at(5), which
    // may not be called beyond the end.
    if (!fiveDigits || (PointURL.size() > 5 && PointURL.at(5).isDigit()))
        return QString();
    return code;
}

QString TIniFileData::NoStationCodeReason() const {
    // Does not test the address itself, so it is meant to be asked only after StationCode has
    // returned an empty text.
    return QStringLiteral("No station code in the point page \"%1\": it must start with five digits").arg(PointURL);
}
