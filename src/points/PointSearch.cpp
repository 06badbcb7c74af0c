#include "points/PointSearch.h"

#include "points/PointCatalogue.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Latin vowels with a macron or circumflex, as romaji writes long vowels.
QChar PlainVowel(QChar c) {
    static const QHash<QChar, QChar> vowels = {
        {u'ā', u'a'}, {u'â', u'a'}, {u'ē', u'e'}, {u'ê', u'e'}, {u'ī', u'i'},
        {u'î', u'i'}, {u'ō', u'o'}, {u'ô', u'o'}, {u'ū', u'u'}, {u'û', u'u'},
    };
    return vowels.value(c, c);
}

} // namespace

QString TPointSearch::Folded(const QString& text) {
    const QString wide = text.normalized(QString::NormalizationForm_KC).toLower();
    QString folded;
    folded.reserve(wide.size());
    for (QChar c : wide) {
        // Hiragana to katakana: the readings are written in katakana.
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096)
            c = QChar(c.unicode() + 0x60);
        c = PlainVowel(c);
        // 友ヶ島, 友ケ島, 友ヵ島 and ともがしま are one name.
        if (c == u'ヶ' || c == u'ヵ' || c == u'ガ')
            c = u'ケ';
        // Long-vowel marks, spaces and punctuation carry nothing to search by.
        if (c == u'ー' || c.isSpace() || c.isPunct())
            continue;
        folded.append(c);
    }
    // A long vowel written out (toukyou, oosaka) is the short one.
    for (const char* pair : {"ou", "oo", "uu", "aa", "ii", "ee"})
        folded.replace(QLatin1String(pair), QString(QLatin1Char(pair[0])));
    return folded;
}

void TPointSearch::Add(const TPointEntry& entry) {
    Indexed indexed{entry, {Folded(entry.Name), Folded(entry.Kana), Folded(entry.Roman)}, Folded(entry.PrefName), {}};
    for (const QString& form : entry.Romaji.split(u' ', Qt::SkipEmptyParts))
        indexed.keys.append(Folded(form));
    indexed.keys.removeAll(QString());
    for (const QString& town : entry.NearTowns.split(u'/', Qt::SkipEmptyParts)) {
        const QString name = town.section(u':', 0, 0);
        bool ok = false;
        const int km = town.section(u':', 1, 1).toInt(&ok);
        if (!name.isEmpty() && ok)
            indexed.towns.append({Folded(name), name, km});
    }
    if (names_.contains(entry.Name))
        sharedNames_.insert(entry.Name);
    names_.insert(entry.Name);
    entries_.append(indexed);
}

namespace {

// How a station matches: 0 exact, 1 starts with, 2 contains; by its
// prefecture 3; through a town 4; no match 5.
constexpr int kNoMatch = 5;

int KeyRank(const QStringList& keys, const QString& wanted) {
    int rank = kNoMatch;
    for (const QString& key : keys) {
        if (key == wanted)
            return 0;
        if (key.startsWith(wanted))
            rank = std::min(rank, 1);
        else if (key.contains(wanted))
            rank = std::min(rank, 2);
    }
    return rank;
}

// 山形県 and 山形 name one prefecture; 宗谷 finds 宗谷・留萌.
bool PrefectureMatches(const QString& prefecture, const QString& wanted) {
    return !prefecture.isEmpty() && (prefecture.startsWith(wanted) || wanted.startsWith(prefecture));
}

} // namespace

QList<TPointEntry> TPointSearch::Find(const QString& text, int limit) const {
    // A last word (or one in brackets) that names a prefecture keeps its stations:
    // 「山形 山形」, 「山形（岩手）」; otherwise every word is the name (Mt. Fuji).
    QString spaced = text;
    for (const QChar bracket : {u'（', u'）', u'(', u')'})
        spaced.replace(bracket, u' ');
    static const QRegularExpression spaces(QStringLiteral("[\\s\u3000]+"));
    const QStringList words = spaced.split(spaces, Qt::SkipEmptyParts);
    QString wanted = Folded(text);
    QString prefectureWanted;
    if (words.size() > 1) {
        const QString last = Folded(words.last());
        const bool namesAPrefecture = std::any_of(entries_.begin(), entries_.end(), [&](const Indexed& indexed) {
            return PrefectureMatches(indexed.prefecture, last);
        });
        if (namesAPrefecture && !last.isEmpty()) {
            prefectureWanted = last;
            wanted = Folded(words.mid(0, words.size() - 1).join(QString()));
        }
    }
    if (wanted.isEmpty())
        return {};
    struct Ranked {
        int rank;
        int distanceKm;
        bool staffed;
        int position;
        QString town;
        bool operator<(const Ranked& other) const {
            return std::tie(rank, distanceKm, other.staffed, position) <
                   std::tie(other.rank, other.distanceKm, staffed, other.position);
        }
    };
    std::vector<Ranked> ranked;
    for (int i = 0; i < entries_.size(); ++i) {
        const Indexed& indexed = entries_[i];
        if (!prefectureWanted.isEmpty() && !PrefectureMatches(indexed.prefecture, prefectureWanted))
            continue;
        int rank = KeyRank(indexed.keys, wanted);
        if (rank == kNoMatch && PrefectureMatches(indexed.prefecture, wanted))
            rank = 3;
        if (rank < kNoMatch) {
            ranked.push_back({rank, 0, indexed.entry.Staffed, i, {}});
            continue;
        }
        // A town offers its nearest stations, nearest first.
        for (const Town& town : indexed.towns)
            if (town.folded.startsWith(wanted)) {
                ranked.push_back({4, town.distanceKm, indexed.entry.Staffed, i, town.name});
                break;
            }
    }
    std::sort(ranked.begin(), ranked.end());
    QList<TPointEntry> found;
    for (const Ranked& match : ranked) {
        if (found.size() == limit)
            break;
        TPointEntry entry = entries_[match.position].entry;
        if (!match.town.isEmpty()) {
            entry.Town = match.town;
            entry.DistanceKm = match.distanceKm;
        }
        found.append(entry);
    }
    return found;
}

// The point table shows one prefecture's points at a time, the prefecture
// table one area's: walking the areas walks them all. It moves the tables'
// current rows; the dialog places them again before it reads them.
TPointEntry TPointSearch::ByStation(const QString& station) const {
    for (const Indexed& indexed : entries_)
        if (indexed.entry.Station == station)
            return indexed.entry;
    return {};
}

QString TPointSearch::ShownName(const QString& name, const QString& prefName) const {
    return IsSharedName(name) ? QStringLiteral("%1（%2）").arg(name, prefName) : name;
}

TPointSearch TPointSearch::FromCatalogue(TDM1& catalogue) {
    TPointSearch search;
    ClientDataSet& areas = catalogue.CDSArea;
    ClientDataSet& prefs = catalogue.CDSPref;
    ClientDataSet& points = catalogue.CDSPoint;
    // A table that did not load finds no station; its failure was said when it was read.
    if (!areas.Active() || !prefs.Active() || !points.Active())
        return search;
    for (areas.First(); !areas.Eof(); areas.Next())
        for (prefs.First(); !prefs.Eof(); prefs.Next())
            for (points.First(); !points.Eof(); points.Next()) {
                TPointEntry entry;
                entry.AreaNo = points.FieldAsInteger(QStringLiteral("AreaNo"));
                entry.PrefNo = points.FieldAsInteger(QStringLiteral("PrefNo"));
                entry.PointNo = points.FieldAsInteger(QStringLiteral("PointNo"));
                entry.Name = points.FieldAsString(QStringLiteral("PointName"));
                entry.Kana = points.FieldAsString(QStringLiteral("PointKana"));
                entry.Roman = points.FieldAsString(QStringLiteral("PointRoman"));
                entry.PrefName = prefs.FieldAsString(QStringLiteral("PrefName"));
                entry.Romaji = points.FieldAsString(QStringLiteral("PointRomaji"));
                entry.Staffed = points.FieldAsString(QStringLiteral("PointKind")) == QStringLiteral("官");
                entry.NearTowns = points.FieldAsString(QStringLiteral("NearTowns"));
                entry.AlertArea = points.FieldAsString(QStringLiteral("AlertArea"));
                entry.PointURL = points.FieldAsString(QStringLiteral("PointURL"));
                entry.Station = entry.PointURL.left(5);
                search.Add(entry);
            }
    return search;
}
