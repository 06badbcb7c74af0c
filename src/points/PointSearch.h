#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class TDM1;

// One station of the catalogue as the search shows it.
struct TPointEntry {
    int AreaNo = 0;
    int PrefNo = 0;
    int PointNo = 0;
    QString Name;      // 東京
    QString Kana;      // トウキョウ
    QString Roman;     // Tokyo
    QString PrefName;  // 東京, or a group of 北海道's sub-prefectures: 石狩・後志
    QString AreaName;  // 関東, 北海道
    QString PrefRoman; // Tokyo, Ishikari, Shiribeshi: empty in a catalogue made before it
    QString PointURL;  // 44132.html?groupCode=30&amp;areaCode=000
    QString Station;   // 44132: the five digits PointURL starts with
    // The reading in every common romaji: "monbetsu mombetsu monbetu".
    QString Romaji;
    // An observatory or special station of the agency (kind 官): what a place's name most often means.
    bool Staffed = false;
    // The heat-stroke alert area as the alert file numbers it: "44/0".
    QString AlertArea;
    // Set on a match found through a town or prefecture: its name, and the
    // station's distance from the town (-1 for a prefecture's offer).
    QString Town;
    QString TownRoman; // Shinjuku-ku, Tokyo
    int DistanceKm = -1;
};

// A prefecture or municipality and the stations it offers, in their order: a
// municipality its nearest, a prefecture its capital's main station first.
struct TTownEntry {
    QString Name;     // 新宿区, 札幌市中央区, 香川県
    QString PrefName; // 東京都
    QString Roman;    // Shinjuku-ku, Tokyo
    bool Prefecture = false;
    QStringList Keys; // every way of writing it: 新宿区 新宿 しんじゅく shinjuku …
    struct Offer {
        QString station;
        int km = 0;
    };
    QList<Offer> Offers;
};

// Finds stations by name, by reading in hiragana, katakana or romaji (Hepburn,
// Kunrei, passport or as a word processor writes it; letter case, long vowels
// and ヶ/ケ/ヵ/が forgiven), by prefecture, and by municipality, which offers
// its nearest stations. Exact names and readings come first, then those that
// start with the text, then those that contain it, then a prefecture's offer
// (its capital's main station, its other staffed stations, then the rest of
// its group), then municipalities' nearest stations, exact names before
// beginnings, nearest first; among equals the agency's staffed stations first,
// then catalogue order. Only where nothing matches exactly, a station or town
// one slip of a finger away (a letter swapped, missing, doubled or wrong) comes
// last (two slips in a long word). A last word (or one in brackets) that
// names a prefecture or region keeps its stations: 「山形 岩手」,
// 「山形（岩手）」, 「札幌 北海道」; it also puts a town of that prefecture
// before its namesakes elsewhere, as does the home station's prefecture when
// the text names none. Each station is offered once.
class TPointSearch {
public:
    // Every point of the catalogue, in its order.
    static TPointSearch FromCatalogue(TDM1& catalogue);

    void Add(const TPointEntry& entry);
    void AddTown(const TTownEntry& town);
    // homeStation: the five digits of the station the user lives by, if any.
    QList<TPointEntry> Find(const QString& text, int limit = 50, const QString& homeStation = {}) const;
    // The catalogue's station of a five-digit number; a null entry (AreaNo 0) when none.
    TPointEntry ByStation(const QString& station) const;
    // The name the header and the tray give a station: 山形（山形） where two share it.
    QString ShownName(const QString& name, const QString& prefName) const;
    // In English a station is shown by its English name.
    QString ShownName(const TPointEntry& entry) const;
    // In English the prefecture and the town a station was found through by theirs.
    static QString ShownPrefName(const TPointEntry& entry);
    static QString ShownTown(const TPointEntry& entry);
    // Whether another station of the catalogue has the same name.
    bool IsSharedName(const QString& name) const { return sharedNames_.contains(name); }

    // The form both sides are compared in.
    static QString Folded(const QString& text);
    int Count() const { return int(entries_.size()); }
    // Every station, in catalogue order.
    QList<TPointEntry> Entries() const {
        QList<TPointEntry> entries;
        for (const Indexed& indexed : entries_)
            entries.append(indexed.entry);
        return entries;
    }

private:
    struct Indexed {
        TPointEntry entry;
        QStringList keys;   // name, kana, roman and each romaji, folded
        QString prefecture; // folded
        QString area;       // folded
    };
    struct IndexedTown {
        TTownEntry town;
        QStringList keys; // folded
        // The keys before this one write the whole name; from it on a
        // designated city's ward by itself (中央区 of 札幌市中央区).
        qsizetype firstWardKey = 0;
        QString prefecture; // folded
    };
    struct Ranked;
    void RankStations(const QString& wanted, std::vector<Ranked>& ranked) const;
    void RankTowns(const QString& wanted, const QStringList& preferred, std::vector<Ranked>& ranked) const;
    void RankSlips(const QString& wanted, std::vector<Ranked>& ranked) const;
    QList<Indexed> entries_;
    QList<IndexedTown> towns_;
    QHash<QString, int> positionOfStation_;
    QSet<QString> names_;
    QSet<QString> sharedNames_;
};
