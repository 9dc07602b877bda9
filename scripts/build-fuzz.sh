#!/usr/bin/env bash
# Builds the core and its fuzz targets with clang, libFuzzer, ASan and UBSan into build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQV_FUZZ=ON -DQV_BUILD_UI=OFF -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target qv_fuzzers
