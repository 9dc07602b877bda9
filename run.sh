#!/usr/bin/env bash
# Installs what is missing, builds the programs into build/, lays out the
# program folder build/Quovix/ and starts Quovix:
#   ./run.sh           live prices when the real quote service answers, else the demo
#   ./run.sh --live    live prices; build/Quovix/ is the working folder
#   ./run.sh --demo    the demo on simulated prices (scripts/start-demo.sh);
#                      build/demo/ is its working folder
#   ./run.sh --replay FILE   the demo on a recorded day (a monitoring file,
#                      plain or compressed), replayed by the simulator from its
#                      first minute; QVMARKET_ARGS may add --time and --speed
set -euo pipefail
cd "$(dirname "$0")"
case "${1-}" in
"") mode=auto ;;
--live) mode=live ;;
--demo) mode=demo ;;
--replay)
    [[ -f ${2-} ]] || { echo "usage: ./run.sh --replay FILE (a recorded day)" >&2; exit 2; }
    mode=demo
    replay=$(realpath "$2")
    printf -v quoted '%q' "$replay"
    export QVMARKET_ARGS="--replay $quoted ${QVMARKET_ARGS-}"
    ;;
*)
    echo "usage: ./run.sh [--live | --demo | --replay FILE]" >&2
    exit 2
    ;;
esac
scripts/install-deps.sh
scripts/build.sh qvmain qvstart qvmarket
program=build/Quovix
mkdir -p "$program"
for exe in qvstart qvmain qvmarket; do install -m 755 "build/$exe" "$program/$exe"; done

if [[ $mode == auto ]]; then
    if said=$(scripts/probe-quotes.sh "$program"); then
        echo "$said."
        mode=live
    else
        echo "$said: starting the demo on simulated prices (./run.sh --live skips this check)."
        mode=demo
    fi
fi
if [[ $mode == demo ]]; then
    exec scripts/start-demo.sh "$program" build/demo
fi
# Earlier demos kept their settings and the simulator's stock list here.
if grep -qs '^// Written by scripts/start-demo.sh' "$program/data/config.ini"; then
    rm -f "$program/data/config.ini" "$program/data/gpid.dat" "$program/data/main.htm"
fi
echo "Live prices; the working folder is $program/."
exec "$program/qvstart"
