#!/usr/bin/env bash
# Installs what is missing, checks the floors of the tree and its format,
# builds, and runs every test through CTest: the normal build with the
# windows, a five-minute soak of the watcher against a misbehaving market,
# then the sanitizer and fuzz-corpus runs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/check-layers.sh
scripts/check-format.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)
scripts/soak.sh 5
scripts/test-sanitizers.sh
