#!/usr/bin/env python3
"""Writes base/pinyin_table.cpp: the pinyin initials of every Chinese
character of GB2312 (GBK bytes 0xB0A1-0xF7FE), for the hall's search by
initials ("pfyh" finds 浦发银行).

Every modern reading counts (the kXHC1983 readings of the Unihan database,
else its kMandarin reading), so a character read two ways matches either
initial: 行 is h (银行) and x (行业), 长 is c and z, 厦 is s and x.

Bits 27-31 hold the initial of the character's usual reading (its first
kMandarin reading; as stock names read it for the few below), 'a' + n as
n + 1, so a name can be written as initials: 浦发银行 is PFYH, 万科 is WK.

The Unihan readings come with Debian's unicode-data package:
    apt-get install unicode-data && scripts/make-pinyin-table.py
"""
import bz2
import os
import re
import unicodedata

READINGS = "/usr/share/unicode/Unihan_Readings.txt.bz2"
OUTPUT = os.path.join(os.path.dirname(__file__), "..", "base", "pinyin_table.cpp")
FIRST_LEAD, LAST_LEAD = 0xB0, 0xF7
FIRST_TRAIL, LAST_TRAIL = 0xA1, 0xFE
USUAL_SHIFT = 27
# Characters whose first kMandarin reading is not the one of stock names
# (银行, 长江, 重庆, 厦门, 西藏).
NAME_READINGS = {"行": "h", "长": "c", "重": "c", "厦": "x", "藏": "z"}


def readings():
    """Code point -> list of readings (tone-marked pinyin), and code point ->
    initial of the usual reading."""
    modern, common, usual = {}, {}, {}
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
                usual[point] = initial(common[point][0])
    every = {point: modern.get(point) or common.get(point, []) for point in set(modern) | set(common)}
    for character, letter in NAME_READINGS.items():
        usual[ord(character)] = letter
    return every, usual


def initial(reading):
    plain = unicodedata.normalize("NFD", reading)
    letter = re.sub(r"[^a-z]", "", plain.lower())[:1]
    return letter


def main():
    table, usual = readings()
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
                first = table.get(ord(character), [""])[0]
                letter = usual.get(ord(character)) or initial(first)
                if letter:
                    mask |= (ord(letter) - ord("a") + 1) << USUAL_SHIFT
            masks.append(mask)
    rows = []
    for start in range(0, len(masks), 8):
        rows.append("    " + ", ".join("0x%08x" % mask for mask in masks[start:start + 8]) + ",")
    with open(OUTPUT, "w", encoding="utf-8") as out:
        out.write("// Written by scripts/make-pinyin-table.py from the Unihan readings; do not edit.\n")
        out.write("// Bit n set: a reading of the character begins with the letter 'a' + n;\n")
        out.write("// bits 27-31: 'a' + n of its usual reading as n + 1.\n")
        out.write('#include "base/pinyin_initials.h"\n\n')
        out.write("const std::uint32_t kGb2312Initials[kGb2312Rows * kGb2312Cells] = {\n")
        out.write("\n".join(rows) + "\n};\n")


if __name__ == "__main__":
    main()
