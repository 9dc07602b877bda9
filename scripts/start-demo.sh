#!/usr/bin/env bash
# Lays out build/Quovix/ from the build and starts what exists so far.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/Quovix
mkdir -p "$program/data"
for exe in qvstart qvmain qvmarket; do
    [[ -x build/$exe ]] && install -m 755 "build/$exe" "$program/$exe"
done
if [[ -x $program/qvstart ]]; then
    exec "$program/qvstart"
fi
echo "Built into $program; no program to start yet."
