#!/usr/bin/env bash
# The demo: Quovix on simulated prices, through the real update chain.
#   scripts/start-demo.sh [PROGRAM_FOLDER [WORKING_FOLDER]]
# PROGRAM_FOLDER holds qvstart, qvmain and qvmarket (default build/Quovix);
# WORKING_FOLDER is the demo's own (default build/demo), named to the programs
# by QUOVIX_HOME, so the demo never mixes with live data.
#
# qvmarket, the market simulator, starts on a free port of 127.0.0.1; the
# working folder's data/config.ini points every service at it; qvstart fetches
# the settings page and the ZIP-packed data/gpid.dat from it (digest checked)
# and starts qvmain. When qvmain ends, the simulator stops.
#
# The simulator's clock is China time while the exchange trades; otherwise it
# plays today (or the Friday before) from 10:30 on. QVMARKET_ARGS replaces that,
# e.g. QVMARKET_ARGS='--time "2026-12-16 09:30:00" --speed 20', or replays a
# recorded day: QVMARKET_ARGS='--replay FILE' (./run.sh --replay FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
programs=$(realpath "${1:-build/Quovix}")
home=$(realpath -m "${2:-build/demo}")
for exe in qvstart qvmain qvmarket; do
    [[ -x $programs/$exe ]] || { echo "No $exe in $programs: build first (./run.sh builds)." >&2; exit 1; }
done
mkdir -p "$home/data"

china() { TZ=CST-8 date "$@"; }  # China Standard Time, without tzdata

demo_clock() {
    local weekday hour day
    weekday=$(china +%u) hour=$(china +%H%M) day=$(china +%F)
    if ((weekday <= 5 && 10#$hour >= 930 && 10#$hour < 1500)); then
        echo "--time '$(china '+%F %T')' --speed 1"
        return
    fi
    ((weekday > 5)) && day=$(china -d 'last friday' +%F)
    echo "--time '$day 10:30:00' --speed 1"
}

# The pid of the qvmain that runs in the working folder, if any.
running_main() {
    local pid
    for pid in $(pgrep -x qvmain); do
        if [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == "$home" ]]; then
            echo "$pid"
            return
        fi
    done
}

export QUOVIX_HOME=$home
if pid=$(running_main) && [[ -n $pid ]]; then
    echo "The demo runs already (qvmain pid $pid); its window comes to the front."
    exec "$programs/qvstart"
fi

market_pid=
stop_market() { [[ -z $market_pid ]] || kill "$market_pid" 2>/dev/null || true; }
trap stop_market EXIT
trap 'exit 130' INT TERM

out=$home/qvmarket.out
extra=()
eval "extra=(${QVMARKET_ARGS-$(demo_clock)})"
rm -f "$out"
"$programs/qvmarket" --port 0 --log "$home/qvmarket.log" "${extra[@]}" >"$out" 2>&1 &
market_pid=$!
base=
# A replayed day takes some seconds to read (a whole market's: about four of CPU).
for _ in $(seq 600); do
    base=$(sed -n 's/^qvmarket listening on //p' "$out" 2>/dev/null)
    [[ -n $base ]] && break
    kill -0 "$market_pid" 2>/dev/null || break
    sleep 0.1
done
[[ -n $base ]] || { echo "qvmarket did not start; see $out" >&2; exit 1; }

config=$home/data/config.ini
{
    printf '// The demo'"'"'s settings, written by scripts/start-demo.sh: every service is qvmarket.\r\n'
    for key in QUOTE_SERVICE QUOTE_FALLBACK CHART_SERVICE FUND_FLOW_SERVICE UPDATE_SERVER MINUTE_SERVICE \
        KLINE_SERVICE KLINE_FALLBACK KLINE_LAST_FALLBACK \
        MINUTE_FALLBACK MONEY_FLOW_SOURCE MONEY_FLOW_FALLBACK; do
        printf '[%s]\r\n%s\r\n' "$key" "$base"
    done
    # Recorded days go where the analysis dialog looks too.
    printf '[GP_MIN_SAVE_PATH]\r\n%s\r\n' "$home/gpdata3/"
} >"$config.tmp"
mv "$config.tmp" "$config"

echo "Demo: qvmarket simulates the market at $base (requests in $home/qvmarket.log);"
echo "the working folder is $home. The simulator stops when Quovix ends (tray menu: 退出程序)."
# qvstart starts qvmain and ends; the demo lasts as long as qvmain, which is
# looked for from the start (it may be quick) until a while after qvstart.
"$programs/qvstart" &
launcher=$!
pid=
for ((after = 0; after < 50; )); do
    pid=$(running_main)
    [[ -n $pid ]] && break
    kill -0 "$launcher" 2>/dev/null || ((++after))
    sleep 0.1
done
wait "$launcher" || true
[[ -n $pid ]] || { echo "qvmain did not start; the simulator stops." >&2; exit 1; }
tail --pid="$pid" -f /dev/null
echo "Quovix ended; the simulator stops."
