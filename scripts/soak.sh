#!/usr/bin/env bash
# scripts/soak.sh [minutes]: a soak run of the watcher against a market that
# misbehaves. build/qvmain runs offscreen in a folder of its own with 97
# watched stocks, every service pointing at build/qvmarket (fast clock, request
# log); the market plays one fault a round, in turn: silent, drip, cut, 404,
# 500, empty, garbage, endless, none, and down (stopped, then started again on
# its port, which also ends the answers it held back). After each round the
# run checks from outside that the program lives, that its quote requests
# resumed within two poll intervals of the fault's end, and that gplist.ini is
# unchanged; at the end, that its resident memory is no more than 10 MB above
# where it stood after the start. One line per round; the exit status is 1 on
# the first failure (the folder is kept for a look), 0 when all went well.
#
# Environment: SOAK_INTERVAL_MS, the poll interval (2000; the program's own
# default is 15 s, shortened through QUOVIX_POLL_INTERVAL_MS); SOAK_SPEED, the
# market clock's speed (20, slower for runs past 5 minutes: the market's clock
# starts at 09:30 and stays within the morning session, since outside trading
# hours the watcher rightly rests once the prices stand still over the lunch
# break). Needs build/qvmain and build/qvmarket.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
minutes=${1:-5}
interval_ms=${SOAK_INTERVAL_MS:-2000}
speed=${SOAK_SPEED:-$((minutes <= 5 ? 20 : minutes <= 100 ? 100 / minutes : 1))}
hold_ms=$((3 * interval_ms))           # a fault lasts three poll cycles
resume_bound_us=$((2 * interval_ms * 1000))
rss_margin_kb=10240
faults=(silent drip cut 404 500 empty garbage endless none down)

[[ $minutes =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/soak.sh [minutes]" >&2; exit 2; }
for program in qvmain qvmarket; do
    [[ -x build/$program ]] || { echo "soak: build/$program is missing" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quovix-soak.XXXXXX")
home=$work/home
log=$work/qvmarket.log
mkdir -p "$home/data"
main_pid='' market_pid='' port=0 failed=0

cleanup() {
    set +e
    for pid in $main_pid $market_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    if ((failed)); then
        echo "soak: the folder stays for a look: $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

fail() {
    failed=1
    echo "soak: FAILED: $*" >&2
    if [[ -n $main_pid ]] && ! alive; then
        local status=0
        wait "$main_pid" || status=$?
        main_pid=''
        echo "soak: qvmain's exit status: $status" >&2
    fi
    [[ -f $work/qvmain.out ]] && tail -n 20 "$work/qvmain.out" >&2
    exit 1
}

now_us() { echo "${EPOCHREALTIME/./}"; }
seconds_of() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }  # milliseconds
# Either quote service: after a fault the second may be the one asked.
quote_requests() { grep -c -E $'\t/(list|q)=' "$log" 2>/dev/null || true; }

# The market's clock goes on from where it stood when the market restarts. It
# plays a fixed Wednesday, so a run on a weekend still sees the prices move.
market_start_s=$(date -d "2026-12-16 09:30:00" +%s)
real_start_s=$(date +%s)
start_market() {
    local at=$((market_start_s + speed * ($(date +%s) - real_start_s)))
    local out=$work/qvmarket.out
    : >"$out"
    build/qvmarket --port "$port" --log "$log" --speed "$speed" \
        --time "$(date -d "@$at" '+%F %T')" >"$out" 2>&1 &
    market_pid=$!
    for _ in $(seq 100); do
        grep -q '^qvmarket listening on ' "$out" && break
        sleep 0.1
    done
    port=$(sed -n 's|^qvmarket listening on http://127.0.0.1:||p' "$out")
    [[ -n $port ]] || fail "qvmarket did not start: $(cat "$out")"
}

stop_market() {
    kill "$market_pid"
    wait "$market_pid" || true
    market_pid=''
}

# GET /_control/fault?kind=... on the market, over bash's own TCP.
set_fault() {
    local status=''
    exec 3<>"/dev/tcp/127.0.0.1/$port" || fail "cannot reach qvmarket to set $1"
    printf 'GET /_control/fault?kind=%s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' "$1" >&3
    read -r -t 10 _ status _ <&3 || true
    exec 3<&-
    [[ $status == 200 ]] || fail "qvmarket refused fault $1 (status '$status')"
}

resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$main_pid/status" 2>/dev/null; }
alive() { [[ -r /proc/$main_pid/status ]] && ! grep -q '^State:.*Z' "/proc/$main_pid/status"; }
digest() { sha256sum "$home/gplist.ini" | cut -d' ' -f1; }

# 97 stocks (with the three index rows, every quote slot) spread over the
# markets of the simulator's directory, with limits the prices never reach (so
# no alert window opens), in GBK with CR LF.
start_market
build/qvmarket --write-directory "$home/data/gpid.dat"
{
    printf '[gp_list_begin]\r\n'
    LC_ALL=C awk -F'\t' 'NR > 3 && (NR - 4) % 53 == 0 && n++ < 97 {
        printf "%s#%s#0.01#9999.00#\r\n", tolower($1), $2 }' "$home/data/gpid.dat"
    printf '[gp_list_end]\r\n'
} >"$home/gplist.ini"
{
    for key in QUOTE_SERVICE QUOTE_FALLBACK CHART_SERVICE FUND_FLOW_SERVICE UPDATE_SERVER \
        KLINE_SERVICE KLINE_FALLBACK KLINE_LAST_FALLBACK; do
        printf '[%s]\r\nhttp://127.0.0.1:%s\r\n' "$key" "$port"
    done
} >"$home/data/config.ini"
watchlist_digest=$(digest)

QUOVIX_HOME=$home QUOVIX_POLL_INTERVAL_MS=$interval_ms QT_QPA_PLATFORM=offscreen \
    "$root/build/qvmain" runmain >"$work/qvmain.out" 2>&1 &
main_pid=$!

# Started: a few quote cycles and the first fund-flow pages are behind it.
warm_until=$((SECONDS + 60))
until (($(quote_requests) >= 3)) && (($(grep -c 'EM_DataCenter' "$log" || true) >= 6)); do
    alive || fail "qvmain ended at start"
    ((SECONDS < warm_until)) || fail "qvmain did not start polling within 60 s"
    sleep 0.2
done
sleep "$(seconds_of "$interval_ms")"
rss_start=$(resident_kb)
echo "soak: ${minutes} min, poll every $(seconds_of "$interval_ms") s, faults of" \
    "$(seconds_of "$hold_ms") s, RSS at start ${rss_start} kB"

round=0
end=$((SECONDS + minutes * 60))
while ((SECONDS < end)); do
    for fault in "${faults[@]}"; do
        ((SECONDS < end)) || break
        round=$((round + 1))
        if [[ $fault == down ]]; then
            stop_market
            sleep "$(seconds_of "$hold_ms")"
        else
            set_fault "$fault"
            sleep "$(seconds_of "$hold_ms")"
        fi
        # Counted before the fault ends, so no request slips between the two.
        seen=$(quote_requests)
        cleared=$(now_us)
        if [[ $fault == down ]]; then start_market; else set_fault none; fi
        resumed=''
        while :; do
            waited=$(($(now_us) - cleared))
            if (($(quote_requests) > seen)); then
                resumed=$waited
                break
            fi
            ((waited <= resume_bound_us)) || break
            sleep 0.05
        done
        alive || fail "round $round ($fault): qvmain ended"
        rss=$(resident_kb)
        after='(never)'
        [[ -n $resumed ]] && after="$(seconds_of $((resumed / 1000))) s"
        printf 'round %3d  %-8s resumed after %-8s RSS %s kB\n' "$round" "$fault" "$after" "$rss"
        [[ -n $resumed ]] ||
            fail "round $round ($fault): no quote request within two intervals of its end"
        [[ $(digest) == "$watchlist_digest" ]] || fail "round $round ($fault): gplist.ini changed"
    done
done

rss_end=$(resident_kb)
growth=$((rss_end - rss_start))
echo "soak: $round rounds; RSS ${rss_start} kB at start, ${rss_end} kB at the end (${growth} kB)"
((growth <= rss_margin_kb)) || fail "resident memory grew by ${growth} kB"
echo "soak: passed"
