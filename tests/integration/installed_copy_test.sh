#!/usr/bin/env bash
# The installed copy and the Debian package as a user gets them: laid out in a
# throwaway root (cmake --install, or cpack and dpkg -x), checked by the
# desktop's validators, then started offscreen against the installed qvmarket.
# The user who starts it cannot write into the install folder, so the working
# folder is $XDG_DATA_HOME/quovix: qvstart updates it and starts the qvmain
# beside itself, whose quote requests reach the simulator.
#   tests/integration/installed_copy_test.sh install|package BUILD_FOLDER
set -euo pipefail
kind=$1
build=$(realpath "$2")
root=$(mktemp -d)
chmod 755 "$root"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    chmod -R u+w "$root"
    rm -rf "$root"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Waits up to a minute for a command to succeed.
eventually() {
    local _
    for _ in $(seq 600); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

case $kind in
install)
    cmake --install "$build" --prefix "$root/usr" >/dev/null
    installed_at=$root/usr/libexec/quovix
    ;;
package)
    (cd "$build" && cpack -G DEB -B "$root/package" >/dev/null)
    deb=$(echo "$root"/package/quovix_*.deb)
    [[ -f $deb ]] || fail "cpack made no package"
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in libqt6widgets6 libqt6svg6 libcurl4 zlib1g; do
        [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
    done
    dpkg -x "$deb" "$root"
    installed_at=/usr/libexec/quovix
    ;;
*) fail "usage: $0 install|package BUILD_FOLDER" ;;
esac
prefix=$root/usr
programs=$prefix/libexec/quovix

desktop-file-validate "$prefix"/share/applications/qvstart.desktop \
    "$prefix"/share/applications/qvmain.desktop
appstreamcli validate --no-net "$prefix"/share/metainfo/org.quovix.Quovix.metainfo.xml >/dev/null ||
    appstreamcli validate --no-net "$prefix"/share/metainfo/org.quovix.Quovix.metainfo.xml
grep -qx "Exec=\"$installed_at/qvstart\"" "$prefix/share/applications/qvstart.desktop" ||
    fail "qvstart.desktop does not start $installed_at/qvstart"
for size in 16x16 32x32 48x48 256x256; do
    [[ -s $prefix/share/icons/hicolor/$size/apps/quovix.png ]] || fail "no $size icon"
done
[[ -s $prefix/share/icons/hicolor/scalable/apps/quovix.svg ]] || fail "no scalable icon"

# The user: not one who may write into the install folder.
home=$root/home
work=$home/.local/share/quovix
mkdir -p "$work/data" "$root/runtime"
chmod 700 "$root/runtime"
as_user=()
if (($(id -u) == 0)); then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown -R 65534:65534 "$home" "$root/runtime"
else
    chmod -R a-w "$programs"
fi

"$programs/qvmarket" --port 0 --time "2026-12-16 14:20:00" --log "$root/market.log" >"$root/market.out" &
pids+=($!)
market_listens() { grep -q '^qvmarket listening on ' "$root/market.out"; }
eventually market_listens || fail "qvmarket did not start"
base=$(sed -n 's/^qvmarket listening on //p' "$root/market.out")
for key in QUOTE_SERVICE QUOTE_FALLBACK CHART_SERVICE FUND_FLOW_SERVICE UPDATE_SERVER \
    KLINE_SERVICE KLINE_FALLBACK KLINE_LAST_FALLBACK; do
    printf '[%s]\r\n%s\r\n' "$key" "$base"
done >"$work/data/config.ini"
[[ ${#as_user[@]} -eq 0 ]] || chown 65534:65534 "$work/data/config.ini"

# The link in bin/ starts the program in libexec/quovix.
env HOME="$home" XDG_DATA_HOME= XDG_RUNTIME_DIR="$root/runtime" QT_QPA_PLATFORM=offscreen \
    QUOVIX_HOME= "${as_user[@]}" timeout 60 "$prefix/bin/qvstart" || fail "qvstart failed"
main_polls() { grep -q '/list=' "$root/market.log" 2>/dev/null; }
eventually main_polls || fail "qvmain never asked for quotes"
for pid in $(pgrep -x qvmain); do
    [[ $(readlink "/proc/$pid/exe") == "$programs/qvmain" ]] && pids+=("$pid")
done

grep -q '/qvstart/main.asp?Ver=201' "$root/market.log" || fail "no update from the simulator"
[[ -s $work/data/main.htm && -s $work/data/gpid.dat ]] || fail "the update left nothing in $work"
[[ $(ls "$programs") == $'qvmain\nqvmarket\nqvstart' ]] || fail "files in $programs: $(ls "$programs")"
echo "The $kind runs: qvstart updated $work and started $programs/qvmain."
