#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ramblewick
exec build/release/ramblewick "$@"
