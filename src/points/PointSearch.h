#pragma once

#include <QList>
#include <QString>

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
};

// Finds stations by name, by reading in hiragana or katakana, or by their
// Latin name (letter case ignored, long vowels forgiving: "tokyo", "toukyou"
// and "Tōkyō" are one). Exact names and readings come first, then those that
// start with the text, then those that contain it; catalogue order within each.
class TPointSearch {
public:
    // Every point of the catalogue, in its order.
    static TPointSearch FromCatalogue(TDM1& catalogue);

    void Add(const TPointEntry& entry);
    QList<TPointEntry> Find(const QString& text, int limit = 50) const;

    // The form both sides are compared in.
    static QString Folded(const QString& text);
    int Count() const { return int(entries_.size()); }

private:
    struct Indexed {
        TPointEntry entry;
        QString keys[3]; // name, kana, roman, folded
    };
    QList<Indexed> entries_;
};
