#!/usr/bin/env bash
# The game in a window on a virtual display (Xvfb, Mesa llvmpipe) at
# 1280x720: frames per second once the quality governor has settled (the
# last 10 s of a 25 s run, from Mesa's own frame counter), the quality it
# settled on, peak memory, and the time to the first picture; with all
# llvmpipe threads and with two; side by side with the Debian "pinball" game
# when it is installed and runs here. Writes bench/results/window.csv.
# Usage: bench/render/window.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=${1:-build}
rounds=${2:-3}
out=bench/results/window.csv
mkdir -p bench/results
hud=$(mktemp -d)
trap 'rm -rf "$hud"' EXIT

fps_of() {  # mean of the last 10 one-second samples
  tail -n 10 "$1" 2>/dev/null | awk '{s += $1; n++} END {if (n) printf "%.1f", s / n; else print ""}'
}

run_game() {  # threads
  rm -f "$hud/fps"
  local log
  log=$(env ${1:+LP_NUM_THREADS=$1} ALSOFT_DRIVERS=null GALLIUM_HUD=fps GALLIUM_HUD_DUMP_DIR="$hud" GALLIUM_HUD_PERIOD=1 \
        timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f "peak_kb %M" \
        "$build/pinlight" --table Table_Comet --seconds 25 2>&1)
  local peak quality first
  peak=$(echo "$log" | sed -n 's/.*peak_kb \([0-9]*\).*/\1/p' | tail -1)
  quality=$(echo "$log" | grep "the scene is drawn at" | tail -1 | sed 's/.*drawn at //; s/,/;/g')
  first=$(echo "$log" | sed -n "s/.*the table's first picture \([0-9]*\) ms.*/\1/p")
  echo "pinlight,${1:-all},$(fps_of "$hud/fps"),$((peak / 1024)),${quality:-full},$first"
}

run_peer() {  # threads
  [ -x /usr/games/pinball ] || return 0
  rm -f "$hud/fps"
  local log
  log=$(env ${1:+LP_NUM_THREADS=$1} SDL_AUDIODRIVER=dummy GALLIUM_HUD=fps GALLIUM_HUD_DUMP_DIR="$hud" \
        GALLIUM_HUD_PERIOD=1 timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" \
        sh -c 'timeout -s INT 25 /usr/bin/time -f "peak_kb %M" /usr/games/pinball' 2>&1 || true)
  local peak
  peak=$(echo "$log" | sed -n 's/.*peak_kb \([0-9]*\).*/\1/p' | tail -1)
  local fps
  fps=$(fps_of "$hud/fps")
  echo "pinball (peer),${1:-all},${fps:-did not draw},$(( ${peak:-0} / 1024 )),,"
}

{
  echo "# $(date -u +%FT%TZ) window runs at 1280x720 on Xvfb, Mesa llvmpipe, $(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg)"
  echo "program,llvmpipe_threads,fps,peak_mb,settled_quality,first_picture_ms"
  for r in $(seq "$rounds"); do
    for t in "" 2; do
      run_game "$t"
      run_peer "$t"
    done
  done
} | tee "$out"
