#!/usr/bin/env bash
# Configures and builds into build/ (type from QV_BUILD_TYPE, default RelWithDebInfo).
set -euo pipefail
cd "$(dirname "$0")/.."
type="${QV_BUILD_TYPE:-RelWithDebInfo}"
cmake -S . -B build -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
cmake --build build -j"$(nproc)"
