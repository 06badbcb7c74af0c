// Whole-catalogue figures of the point search: how often each way of writing a
// station, a one-edit typo of its romaji and every municipality's name find
// what was meant. Usage: search_figures MUNICIPALITIES_CSV AMEDASTABLE_JSON
#include "points/PointCatalogue.h"
#include "points/PointSearch.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QtMath>
#include <cstdio>

namespace {

// Running counts for one way of asking. A station found first is also among the five, so `first`
// never exceeds `inFive` when Ask does the counting.
struct Tally {
    int asked = 0;
    int first = 0;
    int inFive = 0;
    void Count(bool isFirst, bool isInFive) {
        ++asked;
        first += isFirst ? 1 : 0;
        inFive += isInFive ? 1 : 0;
    }
    // With nothing asked, qMax makes the divisor 1, so the line shows 0.0 % instead of dividing by
    // zero.
    void Print(const char* what) const {
        std::printf("%-44s %5d asked  %5d first (%5.1f %%)  %5d in the first five (%5.1f %%)\n", what, asked, first,
                    100.0 * first / qMax(asked, 1), inFive, 100.0 * inFive / qMax(asked, 1));
    }
};

bool SameStation(const TPointEntry& a, const TPointEntry& b) {
    return a.Station == b.Station;
}

// SEARCH_FIGURES_MISSES=1 lists what was not found first.
void Ask(const TPointSearch& search, const QString& typed, const TPointEntry& meant, Tally& tally) {
    // One search serves both figures: the whole result is scanned for the five, its head alone
    // decides the first place.
    const QList<TPointEntry> found = search.Find(typed, 5);
    bool inFive = false;
    for (const TPointEntry& entry : found)
        inFive = inFive || SameStation(entry, meant);
    const bool first = !found.isEmpty() && SameStation(found[0], meant);
    tally.Count(first, inFive);
    // Being set is enough, whatever the value. A station found second to fifth is listed too,
    // since only the first place counts as a hit here.
    if (!first && qEnvironmentVariableIsSet("SEARCH_FIGURES_MISSES"))
        std::printf("  %s: %s, not %s\n", qPrintable(typed), found.isEmpty() ? "nothing" : qPrintable(found[0].Name),
                    qPrintable(meant.Name));
}

// Maps katakana to hiragana by the fixed distance of 0x60 between the two Unicode blocks: カ
// (U+30AB) becomes か (U+304B). Characters outside the range, such as the long vowel mark ー
// (U+30FC), stay as they are.
QString Hiragana(QString kana) {
    for (QChar& c : kana)
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(c.unicode() - 0x60);
    return kana;
}

// Four slips of a finger in the middle of a word: two letters swapped, one
// left out, one doubled, one hit beside.
QStringList Typos(const QString& word) {
    // Words under five letters give no typos and so add nothing to the tally.
    if (word.size() < 5)
        return {};
    const int middle = int(word.size()) / 2;
    QString swapped = word;
    std::swap(swapped[middle - 1], swapped[middle]);
    QString missing = word;
    missing.remove(middle, 1);
    QString doubled = word;
    doubled.insert(middle, word[middle]);
    QString wrong = word;
    // The letter after z would be a brace, so z turns into a to keep the slip a letter.
    wrong[middle] = wrong[middle] == u'z' ? u'a' : QChar(wrong[middle].unicode() + 1);
    QStringList typos;
    // Slips that change nothing or repeat another are dropped. For "sapporo" the middle is index 3
    // and the swap exchanges two p's, which leaves "saporo", "sappporo" and "sapqoro".
    for (const QString& typo : {swapped, missing, doubled, wrong})
        if (typo != word && !typos.contains(typo))
            typos.append(typo);
    return typos;
}

// Great-circle distance by the haversine formula on a sphere of radius 6371 km. Points hold
// degrees, latitude in x and longitude in y, as StationPositions and main fill them.
double DistanceKm(QPointF a, QPointF b) {
    const double lat1 = qDegreesToRadians(a.x()), lat2 = qDegreesToRadians(b.x());
    const double dLat = lat2 - lat1, dLon = qDegreesToRadians(b.y() - a.y());
    const double h = qPow(qSin(dLat / 2), 2) + qCos(lat1) * qCos(lat2) * qPow(qSin(dLon / 2), 2);
    return 2 * 6371 * qAsin(qSqrt(h));
}

// Positions keyed by the table's station number. If the file can't be opened the result is empty,
// and then no municipality can count as near.
QHash<QString, QPointF> StationPositions(const QString& path) {
    QFile file(path);
    QHash<QString, QPointF> positions;
    if (!file.open(QIODevice::ReadOnly))
        return positions;
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = table.begin(); it != table.end(); ++it) {
        const QJsonObject info = it.value().toObject();
        // Joins a [degrees, minutes] pair into decimal degrees: [34, 30] gives 34.5. A missing key
        // or part reads as 0.
        const auto degrees = [&](const char* key) {
            const QJsonArray parts = info.value(QLatin1String(key)).toArray();
            return parts.at(0).toDouble() + parts.at(1).toDouble() / 60;
        };
        positions.insert(it.key(), QPointF(degrees("lat"), degrees("lon")));
    }
    return positions;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: search_figures MUNICIPALITIES_CSV AMEDASTABLE_JSON\n");
        return 2;
    }
    TDM1 catalogue;
    catalogue.LoadFrom(QStringLiteral(SULTRIX_DATA_DIR "/"));
    const TPointSearch search = TPointSearch::FromCatalogue(catalogue);
    Tally name, hiragana, hepburn, kunrei, typos;
    for (const TPointEntry& entry : search.Entries()) {
        // Romaji holds spellings separated by spaces: the first is asked as Hepburn, the last as
        // Kunrei only if there is more than one. The tallies therefore have different totals.
        const QStringList forms = entry.Romaji.split(u' ', Qt::SkipEmptyParts);
        Ask(search, entry.Name, entry, name);
        Ask(search, Hiragana(entry.Kana), entry, hiragana);
        if (!forms.isEmpty())
            Ask(search, forms.first(), entry, hepburn);
        if (forms.size() > 1)
            Ask(search, forms.last(), entry, kunrei);
        if (!forms.isEmpty())
            for (const QString& typo : Typos(forms.first()))
                Ask(search, typo, entry, typos);
    }
    std::printf("%d stations\n", search.Count());
    name.Print("name in kanji");
    hiragana.Print("reading in hiragana");
    hepburn.Print("Hepburn romaji");
    kunrei.Print("Kunrei romaji");
    typos.Print("one-edit typos of the Hepburn romaji");

    // Every municipality: found at all, and the first offer within 15 km of its office.
    const QHash<QString, QPointF> positions = StationPositions(QString::fromLocal8Bit(argv[2]));
    QFile csv(QString::fromLocal8Bit(argv[1]));
    if (!csv.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    // Drops the heading row, which would otherwise be counted as a town.
    csv.readLine();
    int towns = 0, foundAny = 0, firstNear = 0, kanaFound = 0;
    while (!csv.atEnd()) {
        // A plain split, so a comma inside a field would shift the later ones. Columns 3 and 4 are
        // read as the office's latitude and longitude.
        const QStringList fields = QString::fromUtf8(csv.readLine()).trimmed().split(u',');
        if (fields.size() < 5)
            continue;
        ++towns;
        const QString town = QString(fields[1]).remove(u' ');
        const QPointF office(fields[3].toDouble(), fields[4].toDouble());
        const QList<TPointEntry> found = search.Find(town, 1);
        const QList<TPointEntry> byKana = search.Find(QString(fields[2]).remove(u' '), 1);
        foundAny += found.isEmpty() ? 0 : 1;
        kanaFound += byKana.isEmpty() ? 0 : 1;
        // The contains check must come first: value() gives (0, 0) for an unknown station, which
        // would be measured as a real place. Towns whose first offer is too far or has no position
        // are listed as misses along with those that found nothing.
        if (!found.isEmpty() && positions.contains(found[0].Station) &&
            DistanceKm(office, positions.value(found[0].Station)) <= 15)
            ++firstNear;
        else if (qEnvironmentVariableIsSet("SEARCH_FIGURES_MISSES"))
            std::printf("  %s %s: %s\n", qPrintable(fields[0]), qPrintable(town),
                        found.isEmpty() ? "nothing" : qPrintable(found[0].Name + u' ' + found[0].Town));
    }
    // All three shares are of all towns read, so the last is not a share of those that found a
    // station.
    std::printf("%d municipalities: %d find a station by name (%.1f %%), %d by reading (%.1f %%), "
                "%d offer one within 15 km first (%.1f %%)\n",
                towns, foundAny, 100.0 * foundAny / qMax(towns, 1), kanaFound, 100.0 * kanaFound / qMax(towns, 1),
                firstNear, 100.0 * firstNear / qMax(towns, 1));
    return 0;
}
