#include "points/PointSearch.h"

#include "platform/Language.h"
#include "points/PointCatalogue.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <tuple>
#include <utility>
#include <vector>

namespace {
// The texts shown to the user, in the language installed.
class Text {
    Q_DECLARE_TR_FUNCTIONS(PointSearch)
};
} // namespace

namespace {

// Latin vowels with a macron or circumflex, as romaji writes long vowels.
QChar PlainVowel(QChar c) {
    static const QHash<QChar, QChar> vowels = {
        {u'ā', u'a'}, {u'â', u'a'}, {u'ē', u'e'}, {u'ê', u'e'}, {u'ī', u'i'},
        {u'î', u'i'}, {u'ō', u'o'}, {u'ô', u'o'}, {u'ū', u'u'}, {u'û', u'u'},
    };
    return vowels.value(c, c);
}

// A long vowel written out (toukyou, oosaka) is the short one: the second
// vowel of ou, oo, uu, aa, ii and ee goes, each letter in one pair at most.
QString WithoutLongVowels(QString text) {
    const auto lengthens = [](QChar first, QChar second) {
        return (first == u'o' && second == u'u') || (first == second && QStringView(u"aiueo").contains(first));
    };
    QChar* out = text.data();
    const QChar* const end = text.constData() + text.size();
    bool paired = false;
    for (const QChar* in = text.constData(); in != end; ++in) {
        if (!paired && in != text.constData() && lengthens(in[-1], *in)) {
            paired = true;
            continue;
        }
        paired = false;
        *out++ = *in;
    }
    text.truncate(out - text.constData());
    return text;
}

// One row of the town table: "72086:3/72111:28" lists the stations offered and their distances.
TTownEntry TownOfRow(ClientDataSet& towns) {
    TTownEntry town;
    town.Name = towns.FieldAsString(QStringLiteral("TownName"));
    town.PrefName = towns.FieldAsString(QStringLiteral("TownPref"));
    town.Roman = towns.FieldAsString(QStringLiteral("TownRoman"));
    town.Prefecture = towns.FieldAsString(QStringLiteral("TownKind")) == QStringLiteral("県");
    town.Keys = towns.FieldAsString(QStringLiteral("TownKeys")).split(u' ', Qt::SkipEmptyParts);
    for (const QString& offer : towns.FieldAsString(QStringLiteral("Stations")).split(u'/', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int km = offer.section(u':', 1, 1).toInt(&ok);
        const QString station = offer.section(u':', 0, 0);
        if (ok && station.size() == 5)
            town.Offers.append({station, km});
    }
    return town;
}

} // namespace

QString TPointSearch::Folded(const QString& text) {
    const QString wide = text.normalized(QString::NormalizationForm_KC).toLower();
    QString folded(wide.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (QChar c : wide) {
        // Hiragana to katakana: the readings are written in katakana.
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096)
            c = QChar(c.unicode() + 0x60);
        if (c.unicode() >= 0xE0)
            c = PlainVowel(c);
        // 友ヶ島, 友ケ島, 友ヵ島 and ともがしま are one name.
        if (c == u'ヶ' || c == u'ヵ' || c == u'ガ')
            c = u'ケ';
        // Long-vowel marks, spaces and punctuation carry nothing to search by.
        if (c == u'ー' || c.isSpace() || c.isPunct())
            continue;
        *out++ = c;
    }
    folded.truncate(out - folded.constData());
    // The passport's long o (Ohno) is the short one.
    static const QRegularExpression passportLongO(QStringLiteral("oh(?![aeiouy])"));
    if (folded.contains(QLatin1String("oh")))
        folded.replace(passportLongO, QStringLiteral("o"));
    return WithoutLongVowels(folded);
}

void TPointSearch::Add(const TPointEntry& entry) {
    Indexed indexed{entry,
                    {Folded(entry.Name), Folded(entry.Kana), Folded(entry.Roman)},
                    Folded(entry.PrefName),
                    Folded(entry.AreaName)};
    for (const QString& form : entry.Romaji.split(u' ', Qt::SkipEmptyParts))
        indexed.keys.append(Folded(form));
    indexed.keys.removeAll(QString());
    indexed.keys.removeDuplicates();
    if (names_.contains(entry.Name))
        sharedNames_.insert(entry.Name);
    names_.insert(entry.Name);
    if (!entry.Station.isEmpty() && !positionOfStation_.contains(entry.Station))
        positionOfStation_.insert(entry.Station, int(entries_.size()));
    entries_.append(indexed);
}

void TPointSearch::AddTown(const TTownEntry& town) {
    IndexedTown indexed{town, {}, 0, Folded(town.PrefName)};
    for (const QString& key : town.Keys)
        indexed.keys.append(Folded(key));
    indexed.keys.removeAll(QString());
    indexed.keys.removeDuplicates();
    const qsizetype city = town.Name.indexOf(u'市');
    const qsizetype ward =
        city > 0 && town.Name.endsWith(u'区') ? indexed.keys.indexOf(Folded(town.Name.mid(city + 1))) : -1;
    indexed.firstWardKey = ward > 0 ? ward : indexed.keys.size();
    towns_.append(indexed);
}

namespace {

// How a station matches: 0 exact, 1 starts with, 2 contains; offered by a
// prefecture 3 or a municipality 4; in a group of the catalogue the text
// names 5 (宗谷 for 宗谷・留萌); one slip away 6; no match 7. A group comes
// after the towns: 青森市 is the city, not the prefecture's stations.
constexpr int kPrefectureRank = 3;
constexpr int kTownRank = 4;
constexpr int kGroupRank = 5;
constexpr int kSlipRank = 6;
constexpr int kNoMatch = 7;
// Among towns' offers, those of towns the text names whole come first, then
// those of wards it names, then those of towns whose names it begins; within
// each, a town outside the prefecture preferred after those in it.
constexpr int kBeginningOrder = 10000;
constexpr int kElsewhereOrder = kBeginningOrder / 2;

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

// A station or town is in a prefecture (or region) its group, its area or,
// for a town, its prefecture names.
bool InAny(const QStringList& names, const QStringList& wanted) {
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        return std::any_of(wanted.begin(), wanted.end(),
                           [&](const QString& word) { return PrefectureMatches(name, word); });
    });
}

// How many slips of a finger apart two words are (a letter wrong, missing,
// added or two neighbours swapped: the optimal string alignment distance),
// or most + 1 when that is over it. Names are short: longer words are no slip.
qsizetype SlipsApart(QStringView a, QStringView b, qsizetype most) {
    constexpr qsizetype kLongest = 63;
    if (std::abs(a.size() - b.size()) > most || a.size() > kLongest || b.size() > kLongest)
        return most + 1;
    // Three rows of the table: two back, the one before and this one.
    std::array<std::array<qsizetype, kLongest + 1>, 3> rows{};
    for (qsizetype j = 0; j <= b.size(); ++j)
        rows[0][size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        const auto& twoBack = rows[size_t((i + 1) % 3)];
        const auto& before = rows[size_t((i + 2) % 3)];
        auto& row = rows[size_t(i % 3)];
        row[0] = i;
        qsizetype rowBest = row[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
            qsizetype value = std::min({before[size_t(j)] + 1, row[size_t(j - 1)] + 1, before[size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                value = std::min(value, twoBack[size_t(j - 2)] + 1);
            row[size_t(j)] = value;
            rowBest = std::min(rowBest, value);
        }
        if (rowBest > most)
            return most + 1;
    }
    return rows[size_t(a.size() % 3)][size_t(b.size())];
}

// A slip in a word this short makes another word, not a typo; from this
// length on, two slips still leave the word recognisable.
constexpr qsizetype kShortestSlipped = 4;
constexpr qsizetype kShortestTwiceSlipped = 9;

// The fewest slips between the text and one of the keys: 1 or 2, or 0 for none allowed.
int SlipsFrom(const QStringList& keys, const QString& wanted) {
    const qsizetype most = wanted.size() >= kShortestTwiceSlipped ? 2 : 1;
    qsizetype best = most + 1;
    for (const QString& key : keys)
        if (key != wanted)
            best = std::min(best, SlipsApart(key, wanted, most));
    return best <= most ? int(best) : 0;
}

} // namespace

struct TPointSearch::Ranked {
    int rank;
    int order;
    bool staffed;
    int position;
    int town; // index into towns_, or -1
    int km;
    bool operator<(const Ranked& other) const {
        return std::tie(rank, order, other.staffed, position) <
               std::tie(other.rank, other.order, staffed, other.position);
    }
};

void TPointSearch::RankStations(const QString& wanted, std::vector<Ranked>& ranked) const {
    for (int i = 0; i < entries_.size(); ++i) {
        const Indexed& indexed = entries_[i];
        int rank = KeyRank(indexed.keys, wanted);
        if (rank == kNoMatch && PrefectureMatches(indexed.prefecture, wanted))
            rank = kGroupRank;
        if (rank < kNoMatch)
            ranked.push_back({rank, 0, indexed.entry.Staffed, i, -1, -1});
    }
}

void TPointSearch::RankTowns(const QString& wanted, const QStringList& preferred, std::vector<Ranked>& ranked) const {
    for (int t = 0; t < towns_.size(); ++t) {
        const IndexedTown& town = towns_[t];
        // The whole name before a ward's own (Tokyo's 中央区 before 札幌市中央区), before a beginning.
        const qsizetype exact = town.keys.indexOf(wanted);
        const int keyRank =
            exact < 0 ? (KeyRank(town.keys, wanted) == 1 ? 2 : kNoMatch) : (exact < town.firstWardKey ? 0 : 1);
        if (keyRank == kNoMatch)
            continue;
        const bool prefecture = town.town.Prefecture;
        for (int i = 0; i < town.town.Offers.size(); ++i) {
            const TTownEntry::Offer& offer = town.town.Offers[i];
            const int position = positionOfStation_.value(offer.station, -1);
            if (position < 0)
                continue;
            // A prefecture's stations in its own order; a town's nearest
            // first, after those of a namesake in the prefecture preferred.
            const bool elsewhere = !preferred.isEmpty() && !InAny({town.prefecture}, preferred);
            const int order =
                keyRank * kBeginningOrder + (elsewhere ? kElsewhereOrder : 0) + (prefecture ? i : offer.km);
            ranked.push_back({prefecture ? kPrefectureRank : kTownRank, order, entries_[position].entry.Staffed,
                              position, t, prefecture ? -1 : offer.km});
        }
    }
}

void TPointSearch::RankSlips(const QString& wanted, std::vector<Ranked>& ranked) const {
    if (wanted.size() < kShortestSlipped)
        return;
    // One slip before two; a station before a town's offers, nearest first,
    // and a prefecture's in its own order.
    for (int i = 0; i < entries_.size(); ++i)
        if (const int slips = SlipsFrom(entries_[i].keys, wanted))
            ranked.push_back({kSlipRank, (slips - 1) * kBeginningOrder, entries_[i].entry.Staffed, i, -1, -1});
    for (int t = 0; t < towns_.size(); ++t) {
        const int slips = SlipsFrom(towns_[t].keys, wanted);
        if (!slips)
            continue;
        const bool prefecture = towns_[t].town.Prefecture;
        for (int o = 0; o < towns_[t].town.Offers.size(); ++o) {
            const TTownEntry::Offer& offer = towns_[t].town.Offers[o];
            const int position = positionOfStation_.value(offer.station, -1);
            if (position >= 0)
                ranked.push_back({kSlipRank, (slips - 1) * kBeginningOrder + 1 + (prefecture ? o : offer.km),
                                  entries_[position].entry.Staffed, position, t, prefecture ? -1 : offer.km});
        }
    }
}

QList<TPointEntry> TPointSearch::Find(const QString& text, int limit, const QString& homeStation) const {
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
            return InAny({indexed.prefecture, indexed.area}, {last});
        });
        if (namesAPrefecture && !last.isEmpty()) {
            prefectureWanted = last;
            wanted = Folded(words.mid(0, words.size() - 1).join(QString()));
        }
    }
    if (wanted.isEmpty())
        return {};
    // A town of the prefecture the text names, or else of home's, before its namesakes.
    QStringList preferred;
    if (!prefectureWanted.isEmpty()) {
        preferred = {prefectureWanted};
    } else if (const int home = positionOfStation_.value(homeStation, -1); home >= 0) {
        preferred = {entries_[home].prefecture, entries_[home].area};
        preferred.removeAll(QString());
    }
    // The passport's "oh" before a vowel may be a long o too (Ohi for 大井, おおい).
    QStringList forms{wanted};
    static const QRegularExpression passportLongOBeforeVowel(QStringLiteral("oh(?=[aeiou])"));
    if (QString shortO = wanted; shortO.replace(passportLongOBeforeVowel, QStringLiteral("o")) != wanted)
        forms.append(shortO);
    std::vector<Ranked> ranked;
    for (const QString& form : forms) {
        RankStations(form, ranked);
        RankTowns(form, preferred, ranked);
    }
    const bool anyExact = std::any_of(ranked.begin(), ranked.end(), [&](const Ranked& match) {
        return match.rank == 0 || (match.town >= 0 && std::any_of(forms.begin(), forms.end(), [&](const QString& form) {
                                       return towns_[match.town].keys.contains(form);
                                   }));
    });
    if (!anyExact)
        RankSlips(wanted, ranked);
    std::sort(ranked.begin(), ranked.end());
    QList<TPointEntry> found;
    QSet<int> offered;
    for (const Ranked& match : ranked) {
        if (found.size() == limit)
            break;
        const Indexed& indexed = entries_[match.position];
        if (offered.contains(match.position) ||
            (!prefectureWanted.isEmpty() && !InAny({indexed.prefecture, indexed.area}, {prefectureWanted})))
            continue;
        offered.insert(match.position);
        TPointEntry entry = indexed.entry;
        if (match.town >= 0) {
            entry.Town = towns_[match.town].town.Name;
            entry.TownRoman = towns_[match.town].town.Roman;
            entry.DistanceKm = match.km;
        }
        found.append(entry);
    }
    return found;
}

TPointEntry TPointSearch::ByStation(const QString& station) const {
    const int position = positionOfStation_.value(station, -1);
    return position < 0 ? TPointEntry{} : entries_[position].entry;
}

QString TPointSearch::ShownName(const TPointEntry& entry) const {
    if (CurrentLanguage() == TLanguage::English && !entry.Roman.isEmpty())
        return entry.Roman;
    return ShownName(entry.Name, entry.PrefName);
}

QString TPointSearch::ShownPrefName(const TPointEntry& entry) {
    return CurrentLanguage() == TLanguage::English && !entry.PrefRoman.isEmpty() ? entry.PrefRoman : entry.PrefName;
}

QString TPointSearch::ShownTown(const TPointEntry& entry) {
    return CurrentLanguage() == TLanguage::English && !entry.TownRoman.isEmpty() ? entry.TownRoman : entry.Town;
}

QString TPointSearch::ShownName(const QString& name, const QString& prefName) const {
    return IsSharedName(name) ? Text::tr("%1（%2）").arg(name, prefName) : name;
}

// The point table shows one prefecture's points at a time, the prefecture
// table one area's: walking the areas walks them all. It moves the tables'
// current rows; the dialog places them again before it reads them.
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
                entry.PrefRoman = prefs.FieldAsString(QStringLiteral("PrefRoman"));
                entry.AreaName = areas.FieldAsString(QStringLiteral("AreaName"));
                entry.Romaji = points.FieldAsString(QStringLiteral("PointRomaji"));
                entry.Staffed = points.FieldAsString(QStringLiteral("PointKind")) == QStringLiteral("官");
                entry.AlertArea = points.FieldAsString(QStringLiteral("AlertArea"));
                entry.PointURL = points.FieldAsString(QStringLiteral("PointURL"));
                entry.Station = entry.PointURL.left(5);
                search.Add(entry);
            }
    // A town table that did not load offers no towns; the stations are found all the same.
    ClientDataSet& towns = catalogue.CDSTown;
    if (!towns.Active())
        return search;
    for (towns.First(); !towns.Eof(); towns.Next())
        search.AddTown(TownOfRow(towns));
    return search;
}
