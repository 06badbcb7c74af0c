#!/usr/bin/env python3
"""Makes the point catalogue files tblAreaMst.xml, tblPrefMst.xml and tblPointMst.xml.

Makes also tblTownMst.xml: every prefecture and municipality with the stations it offers.

Usage: make-catalogue.py AMEDASTABLE_JSON AME_MASTER_CSV TODAY_LIST_CSV WBGT_POINTS_CSV MUNICIPALITIES_CSV OUTPUT_FOLDER
                         [PREVIOUS_FOLDER]
       make-catalogue.py --check PREVIOUS_FOLDER NEW_FOLDER

The inputs are the agency's station lists: amedastable.json (names and observed
elements per station), ame_master.csv (the station list with its prefecture or
subprefecture) and today_list.csv (tab-separated: name, station, areaCode,
groupCode, block number; the group of each station's hourly page); and the
environment ministry's heat-stress point list (region, sub-prefecture, point,
name, reading, romaji, address), whose sub-prefecture decides a station's
heat-stroke alert area; and every municipality of Japan with its reading and
the position of its office (municipalities.csv: prefecture, name, reading in
hiragana, latitude, longitude, code).

Each town row names a municipality (a designated city's ward also by the
ward's name alone) or a prefecture, every way of writing it (kanji, kana and
romaji, with and without 市/区/町/村 or 都/府/県) in TownKeys, and the stations it
offers in Stations, "72086:3/72091:25" (station:km): a municipality its three
nearest stations, nearest first; a prefecture its capital's main station (the
staffed station nearest the capital's office within 15 km, else the nearest
station) and then its other staffed stations, nearest the capital first.

Each point's AlertArea is the alert file's area line that covers it, as
"display number/sub number" (44/0 東京都, 88/2 奄美地方): the first two digits
most of its sub-prefecture's or prefecture's stations share, Hokkaido's
sub-prefectures merged as the alert areas merge them, Okinawa's four areas by
the station's own number, and 鹿児島 split into 奄美 (奄美市 and 大島郡) and the rest.

A point is every station that observes both air temperature (first element)
and relative humidity (seventh element), whether measured or estimated. Points
are grouped by the hourly pages' groups; a group is a prefecture of the
catalogue, named after its prefecture, or in Hokkaido after its subprefectures
joined by "・". A station that the group list does not know takes the group of
its prefecture (the first two digits of its number).

Settings files store area, prefecture and point numbers, so with a
PREVIOUS_FOLDER (the catalogue being replaced; it may be OUTPUT_FOLDER itself)
every number it gives keeps naming the same place: its prefectures and points
keep their numbers, new prefectures are numbered after them within their area
and new points after them within their prefecture, by station number. A
previous station that moved to a new number keeps its point under the new one.

--check fails (exit 1) when a number of PREVIOUS_FOLDER names another place in
NEW_FOLDER, or is gone from it.
"""
import collections
import csv
import json
import math
import re
import sys
import unicodedata
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import quoteattr

# Areas and the page groups of each, in catalogue order. Shikoku lists 香川
# first so that the default point 高松 is area 9, prefecture 1, point 1.
AREAS = [
    (1, "北海道", [10, 11, 12, 13, 14, 15, 16, 17, 18, 19]),
    (2, "東北", [20, 21, 22, 23, 24, 25]),
    (3, "関東", [26, 27, 28, 29, 30, 31, 32]),
    (4, "甲信", [33, 34]),
    (5, "北陸", [39, 40, 41, 42]),
    (6, "東海", [35, 36, 37, 38]),
    (7, "近畿", [43, 44, 45, 46, 47, 48]),
    (8, "中国", [49, 50, 51, 52, 57]),
    (9, "四国", [54, 53, 55, 56]),
    (10, "九州", [58, 59, 60, 61, 62, 63, 64]),
    (11, "沖縄", [65]),
]
HOKKAIDO_GROUPS = set(AREAS[0][2])
# The areas in English, as the agency's English pages name its regions.
AREA_ROMAN = {"北海道": "Hokkaido", "東北": "Tohoku", "関東": "Kanto", "甲信": "Koshin", "北陸": "Hokuriku",
              "東海": "Tokai", "近畿": "Kinki", "中国": "Chugoku", "四国": "Shikoku", "九州": "Kyushu",
              "沖縄": "Okinawa"}
# Hokkaido's sub-prefectures in English, as the agency's area list (area.json, enName) writes them.
SUBPREFECTURE_ROMAN = {"宗谷": "Soya", "留萌": "Rumoi", "上川": "Kamikawa", "石狩": "Ishikari", "後志": "Shiribeshi",
                       "空知": "Sorachi", "オホーツク": "Okhotsk", "網走": "Abashiri", "根室": "Nemuro",
                       "釧路": "Kushiro", "十勝": "Tokachi", "胆振": "Iburi", "日高": "Hidaka", "渡島": "Oshima",
                       "檜山": "Hiyama"}
AREA_OF_GROUP = {group: area_no for area_no, _, groups in AREAS for group in groups}
# Stations that moved and were given a new number: old → new.
MOVED = {"45147": "45148", "74181": "74182", "88836": "88837"}
URL_PATTERN = re.compile(r"^(\d{5})\.html\?groupCode=(\d+)&amp;areaCode=000$")
WIDTHS = {"AreaName": 20, "AreaRoman": 20, "PrefName": 32, "PrefRoman": 40, "TownRoman": 60, "PointName": 20, "PointURL": 200, "PointKana": 40, "PointRoman": 40,
          "AlertArea": 8, "PointKind": 2, "PointRomaji": 120,
          "TownName": 40, "TownPref": 10, "TownKind": 4, "TownKeys": 400, "Stations": 400}
# How many stations a municipality offers, nearest first.
NEAR_STATIONS = 3
# The capital's main station: the staffed one nearest its office when this near.
CAPITAL_STATION_KM = 15
# The prefectures, their readings and their capitals as the municipality list names them.
PREFECTURES = [
    ("北海道", "ほっかいどう", "札幌市"), ("青森県", "あおもりけん", "青森市"), ("岩手県", "いわてけん", "盛岡市"),
    ("宮城県", "みやぎけん", "仙台市"), ("秋田県", "あきたけん", "秋田市"), ("山形県", "やまがたけん", "山形市"),
    ("福島県", "ふくしまけん", "福島市"), ("茨城県", "いばらきけん", "水戸市"), ("栃木県", "とちぎけん", "宇都宮市"),
    ("群馬県", "ぐんまけん", "前橋市"), ("埼玉県", "さいたまけん", "さいたま市"), ("千葉県", "ちばけん", "千葉市"),
    ("東京都", "とうきょうと", "新宿区"), ("神奈川県", "かながわけん", "横浜市"), ("新潟県", "にいがたけん", "新潟市"),
    ("富山県", "とやまけん", "富山市"), ("石川県", "いしかわけん", "金沢市"), ("福井県", "ふくいけん", "福井市"),
    ("山梨県", "やまなしけん", "甲府市"), ("長野県", "ながのけん", "長野市"), ("岐阜県", "ぎふけん", "岐阜市"),
    ("静岡県", "しずおかけん", "静岡市"), ("愛知県", "あいちけん", "名古屋市"), ("三重県", "みえけん", "津市"),
    ("滋賀県", "しがけん", "大津市"), ("京都府", "きょうとふ", "京都市"), ("大阪府", "おおさかふ", "大阪市"),
    ("兵庫県", "ひょうごけん", "神戸市"), ("奈良県", "ならけん", "奈良市"), ("和歌山県", "わかやまけん", "和歌山市"),
    ("鳥取県", "とっとりけん", "鳥取市"), ("島根県", "しまねけん", "松江市"), ("岡山県", "おかやまけん", "岡山市"),
    ("広島県", "ひろしまけん", "広島市"), ("山口県", "やまぐちけん", "山口市"), ("徳島県", "とくしまけん", "徳島市"),
    ("香川県", "かがわけん", "高松市"), ("愛媛県", "えひめけん", "松山市"), ("高知県", "こうちけん", "高知市"),
    ("福岡県", "ふくおかけん", "福岡市"), ("佐賀県", "さがけん", "佐賀市"), ("長崎県", "ながさきけん", "長崎市"),
    ("熊本県", "くまもとけん", "熊本市"), ("大分県", "おおいたけん", "大分市"), ("宮崎県", "みやざきけん", "宮崎市"),
    ("鹿児島県", "かごしまけん", "鹿児島市"), ("沖縄県", "おきなわけん", "那覇市"),
]
HOKKAIDO = "北海道"
# The readings of the suffixes a name may be typed without.
SUFFIX_READINGS = {"市": ("し",), "区": ("く",), "町": ("まち", "ちょう"), "村": ("むら", "そん"),
                   "都": ("と",), "府": ("ふ",), "県": ("けん",)}
# Hokkaido's sub-prefectures whose alerts are issued under another's number
# (上川・留萌地方 12, 石狩・空知・後志地方 14, 釧路・根室地方 18, 胆振・日高地方 21, 渡島・檜山地方 23).
MERGED_ALERT_NUMBERS = {13: 12, 15: 14, 16: 14, 19: 18, 22: 21, 24: 23}
# Okinawa's four alert areas follow the station's own number (91-94).
OKINAWA = "沖縄"
KAGOSHIMA = "鹿児島"
AMAMI_ADDRESS = re.compile(r"^(奄美市|大島郡)")


def normalize(text):
    # The station list writes some names in half-width katakana (ｵﾎｰﾂｸ).
    return unicodedata.normalize("NFKC", text).strip()


def read_inputs(table_path, master_path, list_path):
    with open(table_path, encoding="utf-8") as f:
        table = json.load(f)
    with open(master_path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    master = {row[1]: normalize(row[0]) for row in rows[1:] if len(row) > 1}
    addresses = {row[1]: normalize(row[5]) for row in rows[1:] if len(row) > 5}
    kinds = {row[1]: normalize(row[2]) for row in rows[1:] if len(row) > 2}
    master_order = []
    for row in rows[1:]:
        name = normalize(row[0])
        if name not in master_order:
            master_order.append(name)
    groups = {}
    with open(list_path, encoding="utf-8-sig") as f:
        for line in f:
            fields = line.rstrip("\r\n").split("\t")
            if len(fields) >= 4 and fields[3].strip().isdigit():
                groups[fields[1].strip()] = int(fields[3])
    return table, master, master_order, groups, addresses, kinds


def read_wbgt_points(path):
    """Station → (sub-prefecture, address) of the ministry's heat-stress points."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    return {row[2].strip(): (normalize(row[1]), normalize(row[6])) for row in rows[1:] if len(row) > 6}


def alert_numbers(master):
    """Each sub-prefecture's or prefecture's alert display number."""
    prefixes = collections.defaultdict(collections.Counter)
    for station, region in master.items():
        prefixes[region][station[:2]] += 1
    numbers = {}
    for region, counter in prefixes.items():
        number = int(counter.most_common(1)[0][0])
        numbers[region] = MERGED_ALERT_NUMBERS.get(number, number)
    return numbers


def alert_area(station, master, addresses, wbgt_points, numbers):
    """The alert file's "number/sub" for a station; the ministry's point list decides its region."""
    region, address = wbgt_points.get(station, (master.get(station), addresses.get(station, "")))
    if region is None:
        # Neither list knows it: its number's first two digits.
        number = int(station[:2])
        number = MERGED_ALERT_NUMBERS.get(number, number)
        return f"{number}/{1 if number == 88 else 0}"
    if region == OKINAWA:
        return f"{station[:2]}/0"
    if region not in numbers:
        sys.exit(f"station {station} is in {region!r}, which has no alert area")
    if region == KAGOSHIMA:
        return f"{numbers[region]}/{2 if AMAMI_ADDRESS.match(address) else 1}"
    return f"{numbers[region]}/0"


def group_names(master, master_order, groups):
    """Each group's name, and the group that each prefecture or subprefecture belongs to."""
    members = collections.defaultdict(collections.Counter)
    for station, group in groups.items():
        if station in master:
            members[group][master[station]] += 1
    names, group_of_region = {}, {}
    for group, counter in members.items():
        if group in HOKKAIDO_GROUPS:
            regions = sorted(counter, key=master_order.index)
            names[group] = "・".join(regions)
            for region in regions:
                group_of_region[region] = group
        else:
            region = counter.most_common(1)[0][0]
            names[group] = region
            group_of_region.setdefault(region, group)
    return names, group_of_region


def observes_temperature_and_humidity(info):
    elems = info.get("elems", "")
    return len(elems) >= 7 and elems[0] != "0" and elems[6] != "0"


def group_of_prefix(groups):
    """The most common group of the known stations whose numbers share the first two digits."""
    counters = collections.defaultdict(collections.Counter)
    for station, group in groups.items():
        counters[station[:2]][group] += 1
    return {prefix: counter.most_common(1)[0][0] for prefix, counter in counters.items()}

# Katakana to romaji, as (Hepburn, Kunrei) where they differ.
KANA = {
    "ア": "a", "イ": "i", "ウ": "u", "エ": "e", "オ": "o",
    "カ": "ka", "キ": "ki", "ク": "ku", "ケ": "ke", "コ": "ko",
    "ガ": "ga", "ギ": "gi", "グ": "gu", "ゲ": "ge", "ゴ": "go",
    "サ": "sa", "シ": ("shi", "si"), "ス": "su", "セ": "se", "ソ": "so",
    "ザ": "za", "ジ": ("ji", "zi"), "ズ": "zu", "ゼ": "ze", "ゾ": "zo",
    "タ": "ta", "チ": ("chi", "ti"), "ツ": ("tsu", "tu"), "テ": "te", "ト": "to",
    "ダ": "da", "ヂ": ("ji", "zi"), "ヅ": "zu", "デ": "de", "ド": "do",
    "ナ": "na", "ニ": "ni", "ヌ": "nu", "ネ": "ne", "ノ": "no",
    "ハ": "ha", "ヒ": "hi", "フ": ("fu", "hu"), "ヘ": "he", "ホ": "ho",
    "バ": "ba", "ビ": "bi", "ブ": "bu", "ベ": "be", "ボ": "bo",
    "パ": "pa", "ピ": "pi", "プ": "pu", "ペ": "pe", "ポ": "po",
    "マ": "ma", "ミ": "mi", "ム": "mu", "メ": "me", "モ": "mo",
    "ヤ": "ya", "ユ": "yu", "ヨ": "yo",
    "ラ": "ra", "リ": "ri", "ル": "ru", "レ": "re", "ロ": "ro",
    "ワ": "wa", "ヰ": "i", "ヱ": "e", "ヲ": "o", "ヴ": "vu",
}
SMALL_VOWELS = {"ャ": "a", "ュ": "u", "ョ": "o", "ァ": "a", "ィ": "i", "ゥ": "u", "ェ": "e", "ォ": "o"}


def syllables(kana, system):
    """The reading's syllables in one system (0 Hepburn, 1 Kunrei); ン is "n", ッ doubles, ー is left out."""
    out, double = [], False
    i = 0
    while i < len(kana):
        c = kana[i]
        if c == "ッ":
            double = True
        elif c == "ン":
            out.append("n")
        elif c in KANA:
            roman = KANA[c] if isinstance(KANA[c], str) else KANA[c][system]
            if i + 1 < len(kana) and kana[i + 1] in SMALL_VOWELS:
                small = kana[i + 1]
                stem = roman[:-1]
                # シャ sha, チャ cha, ジャ ja in Hepburn; every other one takes a y (kya, sya, tya).
                if small in "ャュョ" and not (system == 0 and stem in ("sh", "ch", "j")):
                    stem += "y"
                roman = stem + SMALL_VOWELS[small]
                i += 1
            if double:
                roman = ("t" if roman.startswith("ch") else roman[0]) + roman
                double = False
            out.append(roman)
        i += 1
    return out


def romaji(kana):
    """Every common way of writing a reading in Latin letters: Hepburn with n, Hepburn with m
    before b, m and p (Mombetsu), and Kunrei. Long vowels are the search's to forgive."""
    kana = normalize(kana).split("：")[0]
    hepburn = syllables(kana, 0)
    kunrei = "".join(syllables(kana, 1))
    with_m = "".join("m" if s == "n" and i + 1 < len(hepburn) and hepburn[i + 1][0] in "bmp" else s
                     for i, s in enumerate(hepburn))
    forms = []
    for form in ("".join(hepburn), with_m, kunrei):
        if form and form not in forms:
            forms.append(form)
    return " ".join(forms)


def hepburn(kana):
    """A reading as a name is written in English: Hepburn, n before every consonant, long vowels
    as one letter (とうきょう Tokyo, おおさか Osaka, ゆうばり Yubari), capitalised."""
    roman = "".join(syllables(katakana(normalize(kana)), 0))
    for long, short in (("ou", "o"), ("oo", "o"), ("uu", "u")):
        roman = roman.replace(long, short)
    return roman[:1].upper() + roman[1:]


def town_roman(name, reading):
    """A municipality in English: each part's reading in Hepburn, its 市, 区, 町 or 村 after a hyphen
    (札幌市 中央区 Sapporo-shi Chuo-ku, 森町 Mori-machi)."""
    parts = []
    for part, part_reading in zip(name.split(" "), reading.split(" ")):
        short = without_suffix(part, part_reading)
        if short:
            suffix = part_reading[len(short[1]):]
            parts.append(hepburn(short[1]) + "-" + hepburn(suffix).lower())
        else:
            parts.append(hepburn(part_reading))
    return " ".join(parts)


def prefecture_roman(name):
    """A prefecture of the catalogue in English: 青森 Aomori; a group of Hokkaido's sub-prefectures
    by each of them, 石狩・後志 Ishikari, Shiribeshi."""
    if all(part in SUBPREFECTURE_ROMAN for part in name.split("・")):
        return ", ".join(SUBPREFECTURE_ROMAN[part] for part in name.split("・"))
    for full, reading, _ in PREFECTURES:
        short = without_suffix(full, reading)
        if name in (full, short[0] if short else full):
            return hepburn(short[1] if short else reading)
    sys.exit(f"no English name for the prefecture {name}")


def katakana(text):
    return "".join(chr(ord(c) + 0x60) if "ぁ" <= c <= "ゖ" else c for c in text)


def without_suffix(name, reading):
    """The name and its reading without a trailing 市, 区, 町, 村, 都, 府 or 県, or None."""
    if len(name) < 2 or name[-1] not in SUFFIX_READINGS:
        return None
    for tail in SUFFIX_READINGS[name[-1]]:
        if reading.endswith(tail) and len(reading) > len(tail):
            return name[:-1], reading[: -len(tail)]
    return None


def town_keys(names):
    """Every way of writing (name, reading) pairs: kanji, hiragana and romaji, with and without the suffix."""
    keys = []
    for name, reading in names:
        forms = [(name, reading)]
        short = without_suffix(name, reading)
        if short:
            forms.append(short)
        for kanji, kana in forms:
            for key in (kanji, kana, *romaji(katakana(kana)).split(" ")):
                if key and key not in keys:
                    keys.append(key)
    return " ".join(keys)


def distance_km(a, b):
    """Great-circle distance between two (latitude, longitude) in degrees."""
    lat1, lon1, lat2, lon2 = map(math.radians, (*a, *b))
    h = math.sin((lat2 - lat1) / 2) ** 2 + math.cos(lat1) * math.cos(lat2) * math.sin((lon2 - lon1) / 2) ** 2
    return 2 * 6371 * math.asin(math.sqrt(h))


def read_municipalities(path):
    """(prefecture, name, reading, (latitude, longitude)) of every municipality; a ward as "札幌市 中央区"."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.DictReader(f))
    return [(normalize(row["pref"]), normalize(row["city"]), normalize(row["citykana"]),
             (float(row["lat"]), float(row["lng"]))) for row in rows]


def prefecture_of_region(region):
    """The prefecture of the station list's region: 香川 is 香川県, a Hokkaido sub-prefecture 北海道."""
    for name, _, _ in PREFECTURES:
        if name != HOKKAIDO and name[:-1] == region:
            return name
    return HOKKAIDO if region else None


def town_rows(points, table, master, kinds, municipalities):
    """The rows of tblTownMst.xml: every prefecture, then every municipality."""
    positions, staffed, prefecture_of = {}, set(), {}
    for point in points:
        station = parse_url(point["PointURL"])[0]
        info = table.get(station, {})
        if "lat" in info and "lon" in info:
            positions[station] = (info["lat"][0] + info["lat"][1] / 60, info["lon"][0] + info["lon"][1] / 60)
        if kinds.get(station) == "官":
            staffed.add(station)
        prefecture_of[station] = prefecture_of_region(master.get(station))
    # A station the list gives no region takes the prefecture most stations of its number's first digits have.
    by_prefix = collections.defaultdict(collections.Counter)
    for station, prefecture in prefecture_of.items():
        if prefecture:
            by_prefix[station[:2]][prefecture] += 1
    for station, prefecture in prefecture_of.items():
        if not prefecture and by_prefix[station[:2]]:
            prefecture_of[station] = by_prefix[station[:2]].most_common(1)[0][0]

    def nearest(where, stations):
        return sorted((distance_km(where, positions[s]), s) for s in stations if s in positions)

    offices = {(pref, name): where for pref, name, _, where in municipalities}
    rows = []
    for name, reading, capital in PREFECTURES:
        office = offices.get((name, capital))
        if office is None:
            sys.exit(f"the municipality list has no {capital} in {name}")
        own = [s for s, p in prefecture_of.items() if p == name]
        near_staffed = [(km, s) for km, s in nearest(office, own) if s in staffed]
        main = near_staffed[0] if near_staffed and near_staffed[0][0] <= CAPITAL_STATION_KM else nearest(office, own)[0]
        offered = [main] + [(km, s) for km, s in near_staffed if s != main[1]]
        rows.append({"TownName": name, "TownPref": name, "TownKind": "県", "TownKeys": town_keys([(name, reading)]),
                     "TownRoman": prefecture_roman(name),
                     "Stations": "/".join(f"{s}:{round(km)}" for km, s in offered)})
    for pref, name, reading, office in municipalities:
        parts = list(zip(name.split(" "), reading.split(" ")))
        names = [("".join(n for n, _ in parts), "".join(r for _, r in parts))]
        if len(parts) > 1:
            names.append(parts[-1])
        offered = nearest(office, positions)[:NEAR_STATIONS]
        rows.append({"TownName": name.replace(" ", ""), "TownPref": pref, "TownKind": "市", "TownKeys": town_keys(names),
                     "TownRoman": town_roman(name, reading),
                     "Stations": "/".join(f"{s}:{round(km)}" for km, s in offered)})
    return rows


def read_packet(path):
    root = ElementTree.parse(path).getroot()
    return [dict(row.attrib) for row in root.iter("ROW")]


def read_catalogue(folder):
    folder = folder.rstrip("/")
    prefs = read_packet(f"{folder}/tblPrefMst.xml")
    points = read_packet(f"{folder}/tblPointMst.xml")
    return prefs, points


def parse_url(url):
    match = URL_PATTERN.match(url)
    if not match:
        sys.exit(f"point address {url!r} is not of the form NNNNN.html?groupCode=G&amp;areaCode=000")
    return match.group(1), int(match.group(2))


def build(table, master, master_order, groups, addresses, wbgt_points, kinds, previous=None):
    names, group_of_region = group_names(master, master_order, groups)
    by_prefix = group_of_prefix(groups)
    kept_points = []  # (area, pref, point, name, station, group) of the previous catalogue
    pref_no_of_group, pref_names = {}, {}
    if previous:
        old_prefs, old_points = previous
        for row in old_prefs:
            pref_names[(int(row["AreaNo"]), int(row["PrefNo"]))] = row["PrefName"]
        for row in old_points:
            station, group = parse_url(row["PointURL"])
            key = (int(row["AreaNo"]), int(row["PrefNo"]))
            pref_no_of_group.setdefault(group, key)
            kept_points.append((key, int(row["PointNo"]), row["PointName"], MOVED.get(station, station), group))

    kept_stations = {station for _, _, _, station, _ in kept_points}
    new_points_of_group = collections.defaultdict(list)
    for station, info in table.items():
        if station in kept_stations or not observes_temperature_and_humidity(info):
            continue
        group = (groups.get(station) or group_of_region.get(master.get(station))
                 or by_prefix.get(station[:2]))
        if group is None:
            sys.exit(f"station {station} has no group and no known prefecture")
        new_points_of_group[group].append(station)

    # New groups become new prefectures after the area's existing ones.
    for area_no, _, area_groups in AREAS:
        next_no = 1 + max((pref for area, pref in pref_names if area == area_no), default=0)
        for group in area_groups:
            if group in pref_no_of_group or not new_points_of_group.get(group):
                continue
            pref_no_of_group[group] = (area_no, next_no)
            pref_names[(area_no, next_no)] = names[group]
            next_no += 1

    points = [{"AreaNo": key[0], "PrefNo": key[1], "PointNo": no, "PointName": name,
               "PointURL": f"{station}.html?groupCode={group}&amp;areaCode=000"}
              for key, no, name, station, group in kept_points]
    next_point = collections.Counter()
    for point in points:
        key = (point["AreaNo"], point["PrefNo"])
        next_point[key] = max(next_point[key], point["PointNo"])
    for group in sorted(new_points_of_group, key=lambda g: pref_no_of_group[g]):
        key = pref_no_of_group[group]
        for station in sorted(new_points_of_group[group], key=int):
            next_point[key] += 1
            points.append({"AreaNo": key[0], "PrefNo": key[1], "PointNo": next_point[key],
                           "PointName": table[station]["kjName"],
                           "PointURL": f"{station}.html?groupCode={group}&amp;areaCode=000"})

    # The readings the point dialog searches by: katakana and Latin letters.
    numbers = alert_numbers(master)
    for point in points:
        station = parse_url(point["PointURL"])[0]
        info = table.get(station, {})
        point["PointKana"] = info.get("knName", "")
        point["PointRoman"] = info.get("enName", "")
        point["AlertArea"] = alert_area(station, master, addresses, wbgt_points, numbers)
        # 官: the agency's observatories and special stations, which a place's name most often means.
        point["PointKind"] = kinds.get(station, "")
        point["PointRomaji"] = romaji(info.get("knName", ""))

    areas = [{"AreaNo": area_no, "AreaName": area_name, "AreaRoman": AREA_ROMAN[area_name]}
             for area_no, area_name, _ in AREAS]
    prefs = [{"AreaNo": area, "PrefNo": pref, "PrefName": name, "PrefRoman": prefecture_roman(name)}
             for (area, pref), name in sorted(pref_names.items())]
    points.sort(key=lambda p: (p["AreaNo"], p["PrefNo"], p["PointNo"]))
    return areas, prefs, points


def check(previous_folder, new_folder):
    """The places that PREVIOUS_FOLDER's numbers name, each still named so in NEW_FOLDER."""
    old_prefs, old_points = read_catalogue(previous_folder)
    new_prefs, new_points = read_catalogue(new_folder)
    new_pref = {(r["AreaNo"], r["PrefNo"]): r["PrefName"] for r in new_prefs}
    new_point = {(r["AreaNo"], r["PrefNo"], r["PointNo"]): r for r in new_points}
    faults = []
    for row in old_prefs:
        key = (row["AreaNo"], row["PrefNo"])
        if new_pref.get(key) != row["PrefName"]:
            faults.append(f"prefecture {key} was {row['PrefName']}, is {new_pref.get(key)}")
    for row in old_points:
        key = (row["AreaNo"], row["PrefNo"], row["PointNo"])
        now = new_point.get(key)
        station, group = parse_url(row["PointURL"])
        if now is None:
            faults.append(f"point {key} ({row['PointName']}) is gone")
            continue
        now_station, now_group = parse_url(now["PointURL"])
        if (now["PointName"], now_station, now_group) != (row["PointName"], MOVED.get(station, station), group):
            faults.append(f"point {key} was {row['PointName']} {station}, is {now['PointName']} {now_station}")
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"{len(old_prefs)} prefectures and {len(old_points)} points checked, {len(faults)} changed")
    return not faults


def check_widths(rows):
    for row in rows:
        for column, width in WIDTHS.items():
            # Widths count the bytes of the 8-bit Japanese code page (a kanji is two).
            if column in row and len(row[column].encode("cp932")) > width:
                sys.exit(f"{column} {row[column]!r} is longer than {width} bytes")


def write_packet(path, fields, rows):
    lines = ['<?xml version="1.0" standalone="yes"?>', '<DATAPACKET Version="2.0">',
             "<METADATA><FIELDS>"]
    for name, kind in fields:
        if kind == "i2":
            lines.append(f'<FIELD attrname="{name}" fieldtype="i2"/>')
        else:
            lines.append(f'<FIELD attrname="{name}" fieldtype="string" WIDTH="{WIDTHS[name]}"/>')
    lines.append("</FIELDS><PARAMS/></METADATA>")
    lines.append("<ROWDATA>")
    for row in rows:
        attrs = " ".join(f"{name}={quoteattr(str(row[name]))}" for name, _ in fields)
        lines.append(f"<ROW {attrs}/>")
    lines.append("</ROWDATA>")
    lines.append("</DATAPACKET>")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main(argv):
    if len(argv) == 4 and argv[1] == "--check":
        sys.exit(0 if check(argv[2], argv[3]) else 1)
    if len(argv) not in (7, 8):
        sys.exit(__doc__)
    table, master, master_order, groups, addresses, kinds = read_inputs(argv[1], argv[2], argv[3])
    wbgt_points = read_wbgt_points(argv[4])
    municipalities = read_municipalities(argv[5])
    previous = read_catalogue(argv[7]) if len(argv) == 8 else None
    areas, prefs, points = build(table, master, master_order, groups, addresses, wbgt_points, kinds, previous)
    towns = town_rows(points, table, master, kinds, municipalities)
    check_widths(areas + prefs + points + towns)
    out = argv[6].rstrip("/")
    write_packet(f"{out}/tblAreaMst.xml", [("AreaNo", "i2"), ("AreaName", "string"), ("AreaRoman", "string")], areas)
    write_packet(f"{out}/tblPrefMst.xml",
                 [("AreaNo", "i2"), ("PrefNo", "i2"), ("PrefName", "string"), ("PrefRoman", "string")], prefs)
    write_packet(f"{out}/tblPointMst.xml",
                 [("AreaNo", "i2"), ("PrefNo", "i2"), ("PointNo", "i2"),
                  ("PointName", "string"), ("PointURL", "string"),
                  ("PointKana", "string"), ("PointRoman", "string"), ("AlertArea", "string"),
                  ("PointKind", "string"), ("PointRomaji", "string")], points)
    write_packet(f"{out}/tblTownMst.xml",
                 [("TownName", "string"), ("TownPref", "string"), ("TownKind", "string"), ("TownKeys", "string"),
                  ("Stations", "string"), ("TownRoman", "string")], towns)
    largest = collections.Counter((p["AreaNo"], p["PrefNo"]) for p in points).most_common(1)[0]
    name = next(p["PrefName"] for p in prefs if (p["AreaNo"], p["PrefNo"]) == largest[0])
    print(f"{len(areas)} areas, {len(prefs)} prefectures, {len(points)} points; "
          f"largest prefecture {name} with {largest[1]} points")


if __name__ == "__main__":
    main(sys.argv)
