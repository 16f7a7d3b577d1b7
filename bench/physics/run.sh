#!/usr/bin/env bash
# Runs bench_physics on one core and writes bench/results/physics.csv.
# Usage: bench/physics/run.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
out=bench/results/physics.csv
mkdir -p bench/results
{
  echo "# $(date -u +%FT%TZ) bench_physics on one core (taskset -c 0), $(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg)"
  taskset -c 0 "$build/bench_physics" --benchmark_format=csv 2>/dev/null
} > "$out"
cat "$out"
