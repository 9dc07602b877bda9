#!/usr/bin/env bash
# The README's pictures of the windows, made again from the demo: the demo runs
# offscreen on a fixed afternoon of the simulator, played by the window driver
# of the end-to-end test (tests/integration/driver_scenarios.cpp), which saves
# a picture of every window it looks at; those named below go to docs/pictures/.
# A new window is one more step of the driver's scenario and one more name here.
#   scripts/take-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
pictures=(launcher main_window stock_edit_dialog alert_popup detail_window kline_chart chart_picture
    display_settings analysis_dialog stock_hall alert_log trade_dialog holdings alert_rules)
scripts/install-deps.sh
scripts/build.sh qvstart qvmain qvmarket qvdriver
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/out"

# A watchlist of a few stocks of the simulator's market, which the driver adds to.
build/qvmarket --write-directory "$work/gpid.dat"
{
    printf '[gp_list_begin]\r\n'
    LC_ALL=C awk -F '\t' 'NR % 900 == 500 { printf "%s#%s#0.00#0.00#\r\n", tolower($1), $2 }' "$work/gpid.dat"
    printf '[gp_list_end]\r\n'
} >"$work/home/gplist.ini"

# A little latency keeps the splash up long enough to be seen.
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$PWD/build/plugins" QT_QPA_GENERIC_PLUGINS=qvdriver \
    QV_DRIVER_OUT="$work/out" QVMARKET_ARGS="--time '2026-12-16 14:20:00' --speed 1 --latency 300" \
    scripts/start-demo.sh build "$work/home" >/dev/null
grep -q '^qvmain done ok' "$work/out/report.txt" || {
    cat "$work/out/report.txt" >&2
    exit 1
}
mkdir -p docs/pictures
for name in "${pictures[@]}"; do cp "$work/out/$name.png" docs/pictures/; done
echo "Pictures in docs/pictures/: ${pictures[*]}"
