#!/usr/bin/env bash
# Lays out build/Quovix/ from the build and starts what exists so far.
# Without a data/config.ini of its own, the demo runs against qvmarket, the
# market simulator: it is started in the background on a free port and every
# service key of data/config.ini points at it. Its clock is the local time while
# the exchange trades; otherwise it plays today (or Friday) from 09:30 on.
# QVMARKET_ARGS replaces that, e.g. QVMARKET_ARGS='--time "2026-12-16 09:30:00" --speed 20'.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/Quovix
mkdir -p "$program/data"
for exe in qvstart qvmain qvmarket; do
    [[ -x build/$exe ]] && install -m 755 "build/$exe" "$program/$exe"
done

config=$program/data/config.ini
marker="// Written by scripts/start-demo.sh: every service below is qvmarket, the market simulator, on port"
demo_clock() {
    local weekday hour day
    weekday=$(date +%u) hour=$(date +%H%M) day=$(date +%F)
    ((weekday <= 5 && 10#$hour >= 930 && 10#$hour < 1500)) && return
    ((weekday > 5)) && day=$(date -d 'last friday' +%F)
    echo "--time '$day 09:30:00' --speed 1"
}

# Starts qvmarket on a port (0: a free one); sets base to its address and market_pid.
start_market() {
    local out=$program/qvmarket.out extra=()
    eval "extra=(${QVMARKET_ARGS-$(demo_clock)})"
    rm -f "$out"
    nohup "$program/qvmarket" --port "$1" --log "$program/qvmarket.log" "${extra[@]}" >"$out" 2>&1 &
    market_pid=$!
    for _ in $(seq 50); do
        grep -q '^qvmarket listening on ' "$out" 2>/dev/null && break
        sleep 0.1
    done
    base=$(sed -n 's/^qvmarket listening on //p' "$out")
}

if [[ -x $program/qvmarket ]]; then
    if [[ ! -f $config ]]; then
        start_market 0
        [[ -n $base ]] || { echo "qvmarket did not start; see $program/qvmarket.out" >&2; exit 1; }
        {
            printf '%s %s\r\n' "$marker" "${base##*:}"
            for key in QUOTE_SERVICE CHART_SERVICE FUND_FLOW_SERVICE UPDATE_SERVER MINUTE_SERVICE \
                MINUTE_FALLBACK MONEY_FLOW_SOURCE MONEY_FLOW_FALLBACK; do
                printf '[%s]\r\n%s\r\n' "$key" "$base"
            done
        } >"$config"
        [[ -f $program/data/gpid.dat ]] || "$program/qvmarket" --write-directory "$program/data/gpid.dat"
        echo "qvmarket serves the demo at $base (pid $market_pid, requests logged in $program/qvmarket.log)."
        echo "Stop it with: kill $market_pid"
    elif port=$(sed -n "1s|^$marker \([0-9]*\).*|\1|p" "$config") && [[ -n $port ]] &&
        ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        # The demo's own settings, but its simulator no longer runs: start it again there.
        start_market "$port"
        echo "qvmarket serves the demo again at ${base:-port $port} (pid $market_pid). Stop it with: kill $market_pid"
    fi
fi

if [[ -x $program/qvstart ]]; then
    exec "$program/qvstart"
fi
echo "Built into $program; no program to start yet."
