#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TDM1;

// One station of the catalogue as the search shows it.
struct TPointEntry {
    int AreaNo = 0;
    int PrefNo = 0;
    int PointNo = 0;
    QString Name;     // 東京
    QString Kana;     // トウキョウ
    QString Roman;    // Tokyo
    QString PrefName; // 東京
    QString PointURL; // 44132.html?groupCode=30&amp;areaCode=000
    QString Station;  // 44132: the five digits PointURL starts with
    // The reading in every common romaji: "monbetsu mombetsu monbetu".
    QString Romaji;
    // An observatory or special station of the agency (kind 官): what a place's name most often means.
    bool Staffed = false;
    // The towns without a station this one is among the nearest of: "江戸川区:12/葛飾区:7".
    QString NearTowns;
    // The heat-stroke alert area as the alert file numbers it: "44/0".
    QString AlertArea;
    // Set on a match found through a town: the town and the station's distance from it.
    QString Town;
    int DistanceKm = -1;
};

// Finds stations by name, by reading in hiragana, katakana or romaji (Hepburn,
// Kunrei or as a word processor writes it; letter case, long vowels and
// ヶ/ケ/ヵ/が forgiven), by prefecture, and by a town without a station, which
// offers the nearest stations. Exact names and readings come first, then those
// that start with the text, then those that contain it, then the prefecture's
// stations, then the towns' nearest stations; among equals the agency's staffed
// stations first, then catalogue order. A last word (or one in brackets) that
// names a prefecture keeps that prefecture's stations: 「山形 岩手」, 「山形（岩手）」.
class TPointSearch {
public:
    // Every point of the catalogue, in its order.
    static TPointSearch FromCatalogue(TDM1& catalogue);

    void Add(const TPointEntry& entry);
    QList<TPointEntry> Find(const QString& text, int limit = 50) const;
    // The catalogue's station of a five-digit number; a null entry (AreaNo 0) when none.
    TPointEntry ByStation(const QString& station) const;
    // The name the header and the tray give a station: 山形（山形） where two share it.
    QString ShownName(const QString& name, const QString& prefName) const;
    QString ShownName(const TPointEntry& entry) const { return ShownName(entry.Name, entry.PrefName); }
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
    struct Town {
        QString folded;
        QString name;
        int distanceKm = 0;
    };
    struct Indexed {
        TPointEntry entry;
        QStringList keys;   // name, kana, roman and each romaji, folded
        QString prefecture; // folded
        QList<Town> towns;
    };
    QList<Indexed> entries_;
    QSet<QString> names_;
    QSet<QString> sharedNames_;
};
