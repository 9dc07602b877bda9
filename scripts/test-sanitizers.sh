#!/usr/bin/env bash
# The core and its tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests of the threads under ThreadSanitizer,
# and every fuzz target over its committed corpus. Prints the time of each.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
# -O1 with line tables only: half the build time of an optimised build with
# full debug information, and reports still name files and lines.
core_only=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQV_BUILD_UI=OFF -DQV_BUILD_BENCH=OFF)
SECONDS=0

cmake -S . -B build-asan "${core_only[@]}" -DQV_SANITIZE="address;undefined" >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 300)
echo "== address and undefined-behaviour run: ${SECONDS}s"

SECONDS=0
cmake -S . -B build-tsan "${core_only[@]}" -DQV_SANITIZE=thread >/dev/null
cmake --build build-tsan -j"$jobs" --target qv_thread_tests
# setarch -R: ThreadSanitizer of this toolchain cannot map its shadow under
# the high address-randomisation settings of newer kernels.
(cd build-tsan && TSAN_OPTIONS="suppressions=$PWD/../tests/tsan.supp" \
    setarch "$(uname -m)" -R ctest --output-on-failure -j"$jobs" --timeout 300 -L threads --no-tests=error)
echo "== thread run: ${SECONDS}s"

SECONDS=0
scripts/build-fuzz.sh
(cd build-fuzz && ctest --output-on-failure -j"$jobs" --timeout 300)
echo "== fuzz corpus run: ${SECONDS}s"
