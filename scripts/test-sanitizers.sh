#!/usr/bin/env bash
# The core and its tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests of the threads under ThreadSanitizer,
# and every fuzz target over its committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
core_only=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_UI=OFF -DQV_BUILD_BENCH=OFF)

cmake -S . -B build-asan "${core_only[@]}" -DQV_SANITIZE="address;undefined" >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 300)

cmake -S . -B build-tsan "${core_only[@]}" -DQV_SANITIZE=thread >/dev/null
cmake --build build-tsan -j"$jobs"
# setarch -R: ThreadSanitizer of this toolchain cannot map its shadow under
# the high address-randomisation settings of newer kernels.
(cd build-tsan && setarch "$(uname -m)" -R ctest --output-on-failure -j"$jobs" --timeout 300 -L threads --no-tests=ignore)

scripts/build-fuzz.sh
(cd build-fuzz && ctest --output-on-failure -j"$jobs" --timeout 300)
