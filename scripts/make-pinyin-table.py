#!/usr/bin/env python3
"""Writes stock_hall/pinyin_table.cpp: the pinyin initials of every Chinese
character of GB2312 (GBK bytes 0xB0A1-0xF7FE), for the hall's search by
initials ("pfyh" finds 浦发银行).

Every modern reading counts (the kXHC1983 readings of the Unihan database,
else its kMandarin reading), so a character read two ways matches either
initial: 行 is h (银行) and x (行业), 长 is c and z, 厦 is s and x.

The Unihan readings come with Debian's unicode-data package:
    apt-get install unicode-data && scripts/make-pinyin-table.py
"""
import bz2
import os
import re
import unicodedata

READINGS = "/usr/share/unicode/Unihan_Readings.txt.bz2"
OUTPUT = os.path.join(os.path.dirname(__file__), "..", "stock_hall", "pinyin_table.cpp")
FIRST_LEAD, LAST_LEAD = 0xB0, 0xF7
FIRST_TRAIL, LAST_TRAIL = 0xA1, 0xFE


def readings():
    """Code point -> list of readings (tone-marked pinyin)."""
    modern, common = {}, {}
    with bz2.open(READINGS, "rt", encoding="utf-8") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3:
                continue
            point = int(fields[0][2:], 16)
            if fields[1] == "kXHC1983":
                modern[point] = [entry.split(":")[1] for entry in fields[2].split()]
            elif fields[1] == "kMandarin":
                common[point] = fields[2].split()
    return {point: modern.get(point) or common.get(point, []) for point in set(modern) | set(common)}


def initial(reading):
    plain = unicodedata.normalize("NFD", reading)
    letter = re.sub(r"[^a-z]", "", plain.lower())[:1]
    return letter


def main():
    table = readings()
    masks = []
    for lead in range(FIRST_LEAD, LAST_LEAD + 1):
        for trail in range(FIRST_TRAIL, LAST_TRAIL + 1):
            mask = 0
            try:
                character = bytes([lead, trail]).decode("gb2312")
            except UnicodeDecodeError:
                character = None
            if character is not None:
                for reading in table.get(ord(character), []):
                    letter = initial(reading)
                    if letter:
                        mask |= 1 << (ord(letter) - ord("a"))
            masks.append(mask)
    rows = []
    for start in range(0, len(masks), 8):
        rows.append("    " + ", ".join("0x%07x" % mask for mask in masks[start:start + 8]) + ",")
    with open(OUTPUT, "w", encoding="utf-8") as out:
        out.write("// Written by scripts/make-pinyin-table.py from the Unihan readings; do not edit.\n")
        out.write("// Bit n set: a reading of the character begins with the letter 'a' + n.\n")
        out.write('#include "stock_hall/pinyin_initials.h"\n\n')
        out.write("const std::uint32_t kGb2312Initials[kGb2312Rows * kGb2312Cells] = {\n")
        out.write("\n".join(rows) + "\n};\n")


if __name__ == "__main__":
    main()
