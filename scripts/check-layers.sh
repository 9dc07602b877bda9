#!/usr/bin/env bash
# The floors of the tree, bottom up: base, common, quotes, quote_list and
# recording, ui_common, the windows (detail_window below the others), app. A
# file may include its own floor and the floors below, never one above nor a
# folder beside it; a file of the core library (qvcore) never includes a Qt
# header.
#   scripts/check-layers.sh          fails and lists every include that breaks this
#   scripts/check-layers.sh --graph  prints the folder-to-folder include graph
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PY'
import os, re, sys

FLOORS = {
    "base": 0, "common": 1, "quotes": 2, "portfolio": 2, "kline": 2, "quote_list": 3,
    "recording": 3,
    "ui_common": 4,
    "detail_window": 5,
    "watchlist_window": 6, "stock_hall": 6, "analysis": 6, "launcher": 6,
    "app": 7, "tools/market": 8,
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

def folder_of(path):
    for name in sorted(FLOORS, key=len, reverse=True):
        if path == name or path.startswith(name + "/"):
            return name
    return None

def core_files():
    """Sources listed for qvcore, with their headers."""
    files = set()
    for folder in FLOORS:
        cmake = os.path.join(folder, "CMakeLists.txt")
        if not os.path.exists(cmake):
            continue
        text = open(cmake, encoding="utf-8").read()
        for block in re.findall(r"target_sources\(qvcore\s+PRIVATE(.*?)\)", text, re.S):
            for name in block.split():
                base = os.path.join(folder, name)
                files.add(base)
                files.add(os.path.splitext(base)[0] + ".h")
    return files

edges, faults = {}, []
core = core_files()
for folder in FLOORS:
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            here = folder_of(path)
            for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, target = match.groups()
                if bracket == "<":
                    if path in core and re.match(r"Q[A-Za-z]", target):
                        faults.append(f"{path}:{number}: a core file includes Qt <{target}>")
                    continue
                there = folder_of(target)
                if there is None or there == here:
                    continue
                edges[(here, there)] = edges.get((here, there), 0) + 1
                if FLOORS[there] > FLOORS[here] or (FLOORS[there] == FLOORS[here]):
                    faults.append(f"{path}:{number}: {here} includes {target} ({there} is not below it)")

if "--graph" in sys.argv[1:]:
    for (a, b), count in sorted(edges.items(), key=lambda e: (FLOORS[e[0][0]], e[0])):
        print(f"{a} -> {b} ({count})")
    sys.exit(0)
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
PY
