#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while, by hand:
#   scripts/fuzz.sh [seconds per target, default 600] [target ...]
# New inputs go to build-fuzz/corpus/<target>/; crashes to build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
scripts/build-fuzz.sh
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    mapfile -t targets < <(ls tests/fuzz/corpus)
fi
mkdir -p build-fuzz/crashes
for target in "${targets[@]}"; do
    work="build-fuzz/corpus/$target"
    mkdir -p "$work"
    echo "== $target for ${seconds}s"
    "build-fuzz/tests/fuzz/${target}_fuzz" "$work" "tests/fuzz/corpus/$target" \
        -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -artifact_prefix="build-fuzz/crashes/${target}-" -print_final_stats=1 2>&1 |
        grep -E '^(stat::number_of_executed_units|stat::new_units_added|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' || true
done
