#!/usr/bin/env bash
# Installs what is missing, builds the programs into build/, lays out the
# program folder build/Quovix/ and starts the programs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh qvmain qvstart qvmarket
exec scripts/start-demo.sh "$@"
