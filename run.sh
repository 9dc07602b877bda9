#!/usr/bin/env bash
# Installs what is missing, builds a release into build/, lays out the program
# folder build/Quovix/ and starts the programs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
QV_BUILD_TYPE=Release scripts/build.sh -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
exec scripts/start-demo.sh "$@"
