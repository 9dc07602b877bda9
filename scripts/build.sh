#!/usr/bin/env bash
# Configures build/ (RelWithDebInfo, or QV_BUILD_TYPE) and builds the targets
# named on the command line, or everything. ./run.sh and ./test.sh use the
# same configuration, so one after the other builds each file once.
set -euo pipefail
cd "$(dirname "$0")/.."
type="${QV_BUILD_TYPE:-RelWithDebInfo}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
