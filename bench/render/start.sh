#!/usr/bin/env bash
# Start-up and memory of the game in a window (Xvfb, Mesa llvmpipe, 1280x720,
# warm shader cache): the time to the loading bar and to the table's first
# picture with where it goes (the window's own log line), and the peak
# resident memory of an 8 s run. Give two or more builds' binaries to compare
# them side by side, alternating in every round (the machine is shared: only
# figures from the same run compare). The llvmpipe threads share cores 0-7.
# Writes bench/results/start.csv.
# Usage: bench/render/start.sh [ROUNDS] [PINLIGHT_BINARY...]   (default: 5 build/pinlight)
set -euo pipefail
rounds=${1:-5}
shift || true
bins=("$@")
[ ${#bins[@]} -gt 0 ] || bins=(build/pinlight)
out=bench/results/start.csv
mkdir -p bench/results
# One run first to warm the shader cache for every binary.
for b in "${bins[@]}"; do
  ALSOFT_DRIVERS=null timeout 60 xvfb-run -a -s "-screen 0 1280x720x24" "$b" --table Table_Comet --seconds 1 >/dev/null 2>&1 || true
done
{
  echo "# $(date -u +%FT%TZ) Comet in a window at 1280x720 on Xvfb, Mesa llvmpipe on cores 0-7, $(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg)"
  echo "binary,loading_bar_ms,first_picture_ms,window_ms,gl_ms,bar_drawn_ms,scene_ms,first_frame_ms,peak_mb"
  for r in $(seq "$rounds"); do
    for b in "${bins[@]}"; do
      log=$(ALSOFT_DRIVERS=null taskset -c 0-7 timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" \
            /usr/bin/time -f "peak_kb %M" "$b" --table Table_Comet --seconds 8 2>&1)
      times=$(echo "$log" | sed -n "s/.*loading bar \([0-9]*\) ms, the table's first picture \([0-9]*\) ms.*window \([0-9]*\), GL \([0-9]*\), loading bar \([0-9]*\), scene \([0-9]*\), first frame \([0-9]*\)).*/\1,\2,\3,\4,\5,\6,\7/p")
      peak=$(echo "$log" | sed -n 's/.*peak_kb \([0-9]*\).*/\1/p' | tail -1)
      echo "$b,$times,$((${peak:-0} / 1024))"
    done
  done
} | tee "$out"
