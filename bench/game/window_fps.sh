#!/usr/bin/env bash
# Frame rate of each table in a 1280x720 window on software GL (Mesa
# llvmpipe under Xvfb), side by side: the tables take turns, each run on one
# core with llvmpipe on that core too (LP_NUM_THREADS=0). Besides frames per
# second it records the process's CPU time per frame, the figure least moved
# by other load on the shared machine. Writes bench/results/tables_window.csv.
# Usage: bench/game/window_fps.sh [BUILD_DIR] [SECONDS] [ROUNDS] [CORE]
set -euo pipefail
build=${1:-build}
seconds=${2:-20}
rounds=${3:-3}
core=${4:-2}
out=bench/results/tables_window.csv
mkdir -p bench/results
log=$(mktemp)
trap 'rm -f "$log"' EXIT
echo "# $(date -Iseconds) window 1280x720, Xvfb + llvmpipe, LP_NUM_THREADS=0, taskset -c $core, $seconds s per run" > "$out"
echo "table,round,frames,seconds,fps,cpu_ms_per_frame,load_average_1min" >> "$out"
for round in $(seq 1 "$rounds"); do
  for table in Table_Comet Table_Nebula; do
    xvfb-run -a -s "-screen 0 1280x720x24" bash -c "
      LP_NUM_THREADS=0 taskset -c $core '$build/pinlight' --table $table --windowed 1280x720 > '$log' 2>&1 &
      pid=\$!; sleep $seconds
      ticks=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
      kill -TERM \$pid; wait \$pid || true
      echo cpu_ticks \$ticks >> '$log'"
    line=$(grep -E "window: [0-9]+ frames" "$log" | tail -1)
    frames=$(sed -E 's/.*window: ([0-9]+) frames in ([0-9.]+) s \(([0-9.]+) fps\).*/\1,\2,\3/' <<<"$line")
    ticks=$(awk '/cpu_ticks/ {print $2}' "$log")
    cpu=$(python3 -c "import os; print(round($ticks * 1000 / os.sysconf('SC_CLK_TCK') / ${frames%%,*}, 1))")
    echo "$table,$round,$frames,$cpu,$(cut -d' ' -f1 /proc/loadavg)" >> "$out"
  done
done
cat "$out"
