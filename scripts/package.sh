#!/usr/bin/env bash
# Builds the Debian package build/package/quovix_<version>_<arch>.deb: the
# programs and the icon in the build configuration of run.sh and test.sh, then
# CPack. Install it with: sudo apt install ./build/package/quovix_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh qvstart qvmain qvmarket qv_icons
(cd build && cpack -G DEB -B package >/dev/null)
ls build/package/quovix_*.deb
