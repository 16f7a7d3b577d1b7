#!/usr/bin/env bash
# Runs bench_missions on one core and writes bench/results/missions.csv.
# Usage: bench/missions/run.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
out=bench/results/missions.csv
mkdir -p bench/results
json=$(taskset -c 0 "$build/bench_missions" --benchmark_format=json --benchmark_repetitions=5 2>/dev/null)
python3 - "$json" > "$out" <<'PY'
import json, sys
data = json.loads(sys.argv[1])
load = open("/proc/loadavg").read().split()[0]
print(f"# {data['context']['date']} bench_missions on one core (taskset -c 0), load average {load}")
print("benchmark,aggregate,ns_per_report,missions,starts_per_report,completions_per_report")
for b in data["benchmarks"]:
    if b.get("run_type") != "aggregate":
        continue
    print(f"{b['run_name']},{b['aggregate_name']},{b['real_time']:.0f},{b.get('missions', '')},{b.get('starts_per_report', '')},{b.get('completions_per_report', '')}")
PY
cat "$out"
