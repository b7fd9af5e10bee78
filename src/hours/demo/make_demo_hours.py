#!/usr/bin/env python3
"""Writes 010_hours.sql: the demo employees' building functions and their
hours of January 2023 (the first open wage period of the demo) in the hour store, in the stored
layout of src/hours/README.md. Run it again after changing the demo hours."""
import struct, zlib, datetime, os

SLOTS = 403
YEAR_START = datetime.date(2023, 1, 1)  # day 1 of the demo's wage year

def var(v):
    out = bytearray()
    while v >= 0x80:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    out.append(v)
    return bytes(out)

def zz(v):
    return var((v << 1) ^ (v >> 63) if v < 0 else v << 1)

def day_data(employee, blocks):
    """blocks: {slot: [(from, to, building, worktype, code, function)]}"""
    p = bytearray(zz(employee) + zz(360) + zz(0) + var(SLOTS))
    for slot in range(SLOTS):
        segs, at = [], 0
        for (a, b, bld, wt, code, fn) in sorted(blocks.get(slot, [])):
            if a > at:
                segs.append((a - at, None))
            segs.append((b - a, (bld, wt, code, fn)))
            at = b
        if at < 1440:
            segs.append((1440 - at, None))
        p += var(len(segs))
        for minutes, data in segs:
            p += var(minutes)
            if data is None:
                p += zz(0)
                continue
            bld, wt, code, fn = data
            p += zz(code) + zz(bld) + zz(wt) + zz(0) + zz(fn) + zz(0) + zz(0)
    return wrap(1, bytes(p))

def building(number, employees):
    p = zz(number) + zz(420) + var(len(employees)) + b"".join(zz(e) for e in employees)
    return wrap(2, p)

def wrap(kind, payload):
    return b"TLHS" + bytes([1, kind]) + struct.pack("<II", len(payload), zlib.crc32(payload)) + zlib.compress(payload, 6)

def slot(date):
    return (date - YEAR_START).days + 1 + 1

# The staff area's demo employees 1 de Vries, 2 Jansen and 3 Bakker (relation ids 50, 51, 52).
relation = {1: 50, 2: 51, 3: 52}
functions = [(1, 101, 1), (1, 201, 1), (2, 301, 1), (3, 102, 2), (3, 202, 2)]
hours = {1: {}, 2: {}, 3: {}}
E1, E2, E3 = 1, 2, 3
d = datetime.date(2023, 1, 2)
while d.month == 1:
    s, wd = slot(d), d.weekday()
    if wd < 5:
        hours[E1].setdefault(s, []).extend([(420, 660, 101, 1, 100, 1), (720, 900, 201, 1, 100, 1)])
        hours[E3].setdefault(s, []).append((1080, 1260, 102, 1, 100, 2))
    if wd < 6:
        hours[E2].setdefault(s, []).append((1080, 1260, 301, 1, 100, 1))
    d += datetime.timedelta(days=1)
# A sick day, a day of holiday and hours on Saturday evening at a surcharge.
hours[E1][slot(datetime.date(2023, 1, 18))] = [(420, 900, 101, 1, 500, 1)]
hours[E3][slot(datetime.date(2023, 1, 27))] = [(1080, 1260, 102, 1, 600, 2)]
hours[E2][slot(datetime.date(2023, 1, 14))] = [(1080, 1260, 301, 1, 302, 1)]

lines = ["/* The demo employees' standard function per building and their hours of January 2023 in the",
         "   hour store (made by make_demo_hours.py). */"]
for e, b, f in functions:
    lines.append(f"INSERT INTO TBL_WERKNEMER_GEBOUW_FUNCTIE (GF_WERKNEMER, GF_REL_ID, GF_GEBOUWNUMMER, GF_FUNCTIE) "
                 f"VALUES ({e}, {relation[e]}, {b}, {f});")
for e, blocks in hours.items():
    lines.append(f"UPDATE OR INSERT INTO TYDDATA (OBJ_NUM, VERSIE, DATA) VALUES ({e}, 1, x'{day_data(e, blocks).hex().upper()}') MATCHING (OBJ_NUM);")
per_building = {}
for e, b, f in functions:
    per_building.setdefault(b, []).append(e)
for b, es in sorted(per_building.items()):
    lines.append(f"UPDATE GEBOUWDATA SET VERSIE = 1, DATA = x'{building(b, es).hex().upper()}' WHERE OBJ_NUM = {b};")
here = os.path.dirname(os.path.abspath(__file__))
open(os.path.join(here, "010_hours.sql"), "w").write("\n".join(lines) + "\n")
