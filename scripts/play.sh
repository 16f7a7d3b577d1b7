#!/usr/bin/env bash
# Builds the game (Release) into build/ and starts it. Extra arguments go to
# the game, e.g. scripts/play.sh --table Table_Nebula --windowed 1280x720
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPL_BUILD_TESTS=OFF -DPL_BUILD_BENCH=OFF >/dev/null
cmake --build build --target pinlight
exec build/pinlight "$@"
