#!/usr/bin/env bash
# Runs bench_game on one core and writes bench/results/game.csv.
# Usage: bench/game/run.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
out=bench/results/game.csv
mkdir -p bench/results
json=$(taskset -c 0 "$build/bench_game" --benchmark_format=json 2>/dev/null)
python3 - "$json" > "$out" <<'PY'
import json, sys
data = json.loads(sys.argv[1])
load = open("/proc/loadavg").read().split()[0]
print(f"# {data['context']['date']} bench_game on one core (taskset -c 0), load average {load}")
print("benchmark,wall_ms_per_iteration,x_real_time,key_to_bat_ms_max,key_to_bat_ms_mean,key_to_picture_ms_max,allocs_per_frame,lcd_changes")
for b in data["benchmarks"]:
    keys = ('x_real_time', 'key_to_bat_ms_max', 'key_to_bat_ms_mean', 'key_to_picture_ms_max', 'allocs_per_frame', 'lcd_changes')
    cells = [b.get(k, '') for k in keys]
    print(f"{b['name']},{b['real_time']:.1f}," + ",".join(f"{c:.3f}" if c != '' else '' for c in cells))
PY
cat "$out"
