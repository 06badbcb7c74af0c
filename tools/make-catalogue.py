#!/usr/bin/env python3
"""Makes the point catalogue files tblAreaMst.xml, tblPrefMst.xml and tblPointMst.xml.

Usage: make-catalogue.py AMEDASTABLE_JSON AME_MASTER_CSV TODAY_LIST_CSV OUTPUT_FOLDER

The inputs are the agency's station lists: amedastable.json (names and observed
elements per station), ame_master.csv (the station list with its prefecture or
subprefecture) and today_list.csv (tab-separated: name, station, areaCode,
groupCode, block number; the group of each station's hourly page).

A point is every station that observes both air temperature (first element)
and relative humidity (seventh element). Points are grouped by the hourly
pages' groups; a group is a prefecture of the catalogue, named after its
prefecture, or in Hokkaido after its subprefectures joined by "・".
"""
import collections
import csv
import json
import sys
import unicodedata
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
WIDTHS = {"AreaName": 20, "PrefName": 32, "PointName": 20, "PointURL": 200}


def normalize(text):
    # The station list writes some names in half-width katakana (ｵﾎｰﾂｸ).
    return unicodedata.normalize("NFKC", text).strip()


def read_inputs(table_path, master_path, list_path):
    with open(table_path, encoding="utf-8") as f:
        table = json.load(f)
    with open(master_path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    master = {row[1]: normalize(row[0]) for row in rows[1:] if len(row) > 1}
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
    return table, master, master_order, groups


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


def build(table, master, master_order, groups):
    names, group_of_region = group_names(master, master_order, groups)
    points_of_group = collections.defaultdict(list)
    for station, info in table.items():
        elems = info.get("elems", "")
        if len(elems) < 7 or elems[0] != "1" or elems[6] != "1":
            continue
        group = groups.get(station) or group_of_region.get(master.get(station))
        if group is None:
            sys.exit(f"station {station} has no group and no known prefecture")
        points_of_group[group].append(station)

    areas, prefs, points = [], [], []
    for area_no, area_name, area_groups in AREAS:
        areas.append({"AreaNo": area_no, "AreaName": area_name})
        pref_no = 0
        for group in area_groups:
            stations = sorted(points_of_group.get(group, []), key=int)
            if not stations:
                continue
            pref_no += 1
            prefs.append({"AreaNo": area_no, "PrefNo": pref_no, "PrefName": names[group]})
            for point_no, station in enumerate(stations, start=1):
                points.append({
                    "AreaNo": area_no, "PrefNo": pref_no, "PointNo": point_no,
                    "PointName": table[station]["kjName"],
                    "PointURL": f"{station}.html?groupCode={group}&amp;areaCode=000",
                })
    return areas, prefs, points


def check_widths(rows):
    for row in rows:
        for column, width in WIDTHS.items():
            if column in row and len(row[column].encode("utf-8")) > width:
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
    if len(argv) != 5:
        sys.exit(__doc__)
    table, master, master_order, groups = read_inputs(argv[1], argv[2], argv[3])
    areas, prefs, points = build(table, master, master_order, groups)
    check_widths(areas + prefs + points)
    out = argv[4].rstrip("/")
    write_packet(f"{out}/tblAreaMst.xml", [("AreaNo", "i2"), ("AreaName", "string")], areas)
    write_packet(f"{out}/tblPrefMst.xml",
                 [("AreaNo", "i2"), ("PrefNo", "i2"), ("PrefName", "string")], prefs)
    write_packet(f"{out}/tblPointMst.xml",
                 [("AreaNo", "i2"), ("PrefNo", "i2"), ("PointNo", "i2"),
                  ("PointName", "string"), ("PointURL", "string")], points)
    print(f"{len(areas)} areas, {len(prefs)} prefectures, {len(points)} points")


if __name__ == "__main__":
    main(sys.argv)
