#!/usr/bin/env python3
"""Builds the program's station and zone tables (Station.dat, Zone.dat) as client-dataset XML data
packets from public National Weather Service data kept beside this script (see SOURCES.md).

No public table gives each observation station its forecast zone, county, FIPS code and forecast
office, so they are derived: the nearest zone centroid in the station's own state gives the zone;
where the zone covers several counties and the station is an ASOS airport site, the county named in
the ASOS station list picks the record (and a station whose county lies in another zone than the
nearest centroid takes the nearest zone that covers its county). City and ZIP code come from the
nearest ZIP code centroid of the same state within a few miles, from the city/ZIP table of the
lookup library.

Usage: make_station_tables.py <folder of this script> <zip table> <Station.dat> <Zone.dat> [--report]
"""
import math
import os
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

EARTH_MILES = 3959.0
ZIP_RADIUS_MILES = 8.0

STATION_FIELDS = [("Key", "i4", 0), ("ID", "string", 8), ("State", "string", 4), ("Zone", "string", 4),
                  ("Name", "string", 128), ("City", "string", 128), ("County", "string", 48),
                  ("ZipCode", "string", 8), ("Latitude", "r8", 0), ("Longitude", "r8", 0),
                  ("FIPS", "string", 8), ("CWA", "string", 8), ("Distance", "r8", 0)]
ZONE_FIELDS = [("STATE", "string", 2), ("ZONE", "string", 3), ("CWA", "string", 3), ("COUNTYNAME", "string", 24),
               ("FIPS", "string", 5), ("LATITUDE", "r8", 0), ("LONGITUDE", "r8", 0), ("DISTANCE", "r8", 0)]


def miles(lat1, lon1, lat2, lon2):
    x = math.radians(lon2 - lon1) * math.cos(math.radians((lat1 + lat2) / 2))
    y = math.radians(lat2 - lat1)
    return EARTH_MILES * math.hypot(x, y)


def read_zones(path):
    records = []
    with open(path, encoding="ascii") as f:
        for line in f:
            p = line.rstrip("\r\n").split("|")
            if len(p) != 11:
                continue
            records.append({"STATE": p[0], "ZONE": p[1], "CWA": p[2], "COUNTYNAME": p[5], "FIPS": p[6],
                            "LATITUDE": float(p[9]), "LONGITUDE": float(p[10])})
    return records


def read_stations(path):
    root = ET.parse(path).getroot()
    out = {}
    for s in root.iter("station"):
        sid = (s.findtext("station_id") or "").strip()
        state = (s.findtext("state") or "").strip()
        name = (s.findtext("station_name") or "").strip()
        try:
            lat = float(s.findtext("latitude"))
            lon = float(s.findtext("longitude"))
        except (TypeError, ValueError):
            continue
        if sid and sid not in out:
            out[sid] = {"ID": sid, "State": state, "Name": name, "Latitude": lat, "Longitude": lon}
    return out


def read_asos_counties(path):
    """(state, call) -> county name in upper case."""
    counties = {}
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    for line in lines[2:]:
        call = line[22:26].strip()
        state = line[110:112].strip()
        county = line[113:143].strip()
        if call and state and county:
            counties[(state, call)] = county.upper()
    return counties


def read_zips(path):
    by_state = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            zip_code, city, state, lat, lon = line.rstrip("\n").split("\t")
            by_state.setdefault(state, []).append((zip_code, city, float(lat), float(lon)))
    return by_state


def norm_county(name):
    n = name.upper().replace("SAINT ", "ST. ").replace("ST ", "ST. ").replace("-", " ")
    for suffix in (" COUNTY", " PARISH", " BOROUGH", " CENSUS AREA", " MUNICIPALITY"):
        if n.endswith(suffix):
            n = n[: -len(suffix)]
    return " ".join(n.split())


def packet(fields, rows):
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>', '<DATAPACKET Version="2.0"><METADATA><FIELDS>']
    for name, kind, width in fields:
        extra = ' readonly="true" SUBTYPE="Autoinc"' if name == "Key" else ""
        size = f' WIDTH="{width}"' if kind == "string" else ""
        out.append(f'<FIELD attrname="{name}" fieldtype="{kind}"{extra}{size}/>')
    auto = f' AUTOINCVALUE="{len(rows) + 1}"' if fields[0][0] == "Key" else ""
    out.append(f"</FIELDS><PARAMS{auto}/></METADATA><ROWDATA>")
    for row in rows:
        attrs = []
        for name, kind, width in fields:
            v = row.get(name)
            if v is None or v == "":
                continue
            if kind == "string":
                v = str(v)[:width]
            else:
                v = repr(v)
            attrs.append(f"{name}={quoteattr(str(v))}")
        out.append("<ROW " + " ".join(attrs) + "/>")
    out.append("</ROWDATA></DATAPACKET>")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    src, zip_table, station_out, zone_out = argv[1:5]
    report = "--report" in argv
    zones = read_zones(os.path.join(src, "bp08mr23.dbx"))
    stations = read_stations(os.path.join(src, "nws-station-index-2013.xml"))
    asos = read_asos_counties(os.path.join(src, "asos-stations.txt"))
    zips = read_zips(zip_table)

    # Zones of each state, one entry per zone with all its county records.
    by_state = {}
    for z in zones:
        zs = by_state.setdefault(z["STATE"], {})
        zs.setdefault(z["ZONE"], []).append(z)

    rows = []
    stats = {"asos": 0, "nearest_has_county": 0, "moved_to_county_zone": 0, "county_not_found": 0, "zip": 0,
             "single": 0, "by_name": 0, "first": 0}
    for sid in sorted(stations):
        s = stations[sid]
        state_zones = by_state.get(s["State"])
        if not state_zones:
            continue  # outside the zone file's states and territories
        ranked = sorted(state_zones.values(),
                        key=lambda recs: miles(s["Latitude"], s["Longitude"], recs[0]["LATITUDE"], recs[0]["LONGITUDE"]))
        chosen = ranked[0][0]
        county = asos.get((s["State"], sid)) or asos.get((s["State"], sid[1:]))
        if county:
            stats["asos"] += 1
            want = norm_county(county)
            hit = [r for r in ranked[0] if norm_county(r["COUNTYNAME"]) == want]
            if hit:
                stats["nearest_has_county"] += 1
                chosen = hit[0]
            else:
                other = next((r for recs in ranked[1:] for r in recs if norm_county(r["COUNTYNAME"]) == want), None)
                if other:
                    stats["moved_to_county_zone"] += 1
                    chosen = other
                else:
                    stats["county_not_found"] += 1
        elif len(ranked[0]) == 1:
            stats["single"] += 1
        else:
            # Without a county of its own, a county named in the station's name picks the record.
            named = [r for r in ranked[0] if norm_county(r["COUNTYNAME"]) in norm_county(s["Name"])]
            if named:
                stats["by_name"] += 1
                chosen = named[0]
            else:
                stats["first"] += 1
        row = dict(s)
        row.update({"Zone": chosen["ZONE"], "County": chosen["COUNTYNAME"], "FIPS": chosen["FIPS"], "CWA": chosen["CWA"]})
        best = None
        for zip_code, city, lat, lon in zips.get(s["State"], []):
            d = miles(s["Latitude"], s["Longitude"], lat, lon)
            if d <= ZIP_RADIUS_MILES and (best is None or d < best[0]):
                best = (d, zip_code, city)
        if best:
            stats["zip"] += 1
            row["City"], row["ZipCode"] = best[2], best[1]
        rows.append(row)
    for i, row in enumerate(rows, 1):
        row["Key"] = i

    with open(station_out, "w", encoding="utf-8", newline="\n") as f:
        f.write(packet(STATION_FIELDS, rows))
    with open(zone_out, "w", encoding="utf-8", newline="\n") as f:
        f.write(packet(ZONE_FIELDS, zones))
    if report:
        print(f"stations: {len(rows)} of {len(stations)} in the index; zones: {len(zones)} records")
        print(f"ASOS sites with a county: {stats['asos']}; county in the nearest zone: {stats['nearest_has_county']}; "
              f"taken from the nearest zone that covers the county: {stats['moved_to_county_zone']}; "
              f"county not in the state's zones: {stats['county_not_found']}")
        print(f"other stations: nearest zone of one county: {stats['single']}; county named in the station name: "
              f"{stats['by_name']}; first county of a zone of several: {stats['first']}")
        print(f"stations with a city and ZIP code within {ZIP_RADIUS_MILES:g} miles: {stats['zip']}")


if __name__ == "__main__":
    main(sys.argv)
