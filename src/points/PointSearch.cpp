#include "points/PointSearch.h"

#include "points/PointCatalogue.h"

#include <QHash>
#include <algorithm>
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
    entries_.append({entry, {Folded(entry.Name), Folded(entry.Kana), Folded(entry.Roman)}});
}

QList<TPointEntry> TPointSearch::Find(const QString& text, int limit) const {
    const QString wanted = Folded(text);
    if (wanted.isEmpty())
        return {};
    // 0 exact, 1 starts with, 2 contains, 3 no match; the best of the three keys.
    std::vector<std::pair<int, int>> ranked; // (rank, catalogue position)
    for (int i = 0; i < entries_.size(); ++i) {
        int rank = 3;
        for (const QString& key : entries_[i].keys) {
            if (key.isEmpty())
                continue;
            if (key == wanted)
                rank = std::min(rank, 0);
            else if (key.startsWith(wanted))
                rank = std::min(rank, 1);
            else if (key.contains(wanted))
                rank = std::min(rank, 2);
        }
        if (rank < 3)
            ranked.emplace_back(rank, i);
    }
    std::stable_sort(ranked.begin(), ranked.end());
    QList<TPointEntry> found;
    for (const auto& [rank, i] : ranked) {
        if (found.size() == limit)
            break;
        found.append(entries_[i].entry);
    }
    return found;
}

// The point table shows one prefecture's points at a time, the prefecture
// table one area's: walking the areas walks them all. It moves the tables'
// current rows; the dialog places them again before it reads them.
TPointSearch TPointSearch::FromCatalogue(TDM1& catalogue) {
    TPointSearch search;
    ClientDataSet& areas = catalogue.CDSArea;
    ClientDataSet& prefs = catalogue.CDSPref;
    ClientDataSet& points = catalogue.CDSPoint;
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
                search.Add(entry);
            }
    return search;
}
