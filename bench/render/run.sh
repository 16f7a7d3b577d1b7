#!/usr/bin/env bash
# Runs bench_render (150 and 300 meshes) in a few quality settings, with all
# llvmpipe threads, with two, and with none (LP_NUM_THREADS=0: the whole
# frame on one core, the figure least disturbed by other load), and writes
# bench/results/render.csv.
# Usage: bench/render/run.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
out=bench/results/render.csv
mkdir -p bench/results
echo "config,llvmpipe_threads,fps,ms_per_frame,meshes,lamps,shadow_maps,draw_calls,load_average_1min" > "$out"
# One bench_render case into the CSV: FILTER PREFIX CONFIG THREADS [ENV...]
# (the real table has no lamp count of its own: its column stays empty).
bench() {
  local filter=$1 prefix=$2 config=$3 threads=$4
  shift 4
  local json
  json=$(env "$@" LP_NUM_THREADS="$threads" "$build/bench_render" --benchmark_filter="$filter" \
         --benchmark_format=json --benchmark_min_time=3 2>/dev/null)
  python3 - "$prefix$config" "$threads" "$json" >> "$out" <<'PY'
import json, sys
config, threads, data = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
load = open("/proc/loadavg").read().split()[0]
for b in data["benchmarks"]:
    lamps = int(b["lamps"]) if "lamps" in b else ""
    print(f'{config},{threads},{b["fps"]:.2f},{b["real_time"]:.1f},{int(b["meshes"])},{lamps},'
          f'{int(b["shadow_maps"])},{int(b["draw_calls"])},{load}')
PY
}
run() { bench BM_RenderTable "" "$@"; }
cores=$(nproc)
run "msaa4+bloom+soft_shadows" "$cores"
run "msaa4+bloom+soft_shadows" 2
run "msaa1+bloom+hard_shadows" "$cores" PL_SAMPLES=1 PL_SOFT_SHADOWS=0
run "msaa1+no_bloom+no_shadows+unlit" "$cores" PL_SAMPLES=1 PL_SHADOWS=0 PL_BLOOM=0 PL_LIGHTS_PER_DRAW=0
run "software_defaults" "$cores" PL_ADAPT=1
run "software_defaults" 2 PL_ADAPT=1
run "software_defaults" 0 PL_ADAPT=1
run "msaa4+bloom+soft_shadows" 0

# The real Comet table (the whole game frame and its GL work) at the window's
# software quality, at the full picture and at steps of the quality ladder
# the window's governor walks (see docs/performance.md).
comet() { bench BM_RenderComet comet: "$@"; }
for t in "$cores" 2; do
  comet "full_picture" "$t" PL_ADAPT=1
  comet "scene_60%_sharpened" "$t" PL_ADAPT=1 PL_SCALE=0.6
  comet "scene_50%_plain" "$t" PL_ADAPT=1 PL_SCALE=0.5 PL_SHARPEN=0
  comet "lowest:45%_plain_2_lights_no_glow_no_shadows" "$t" PL_ADAPT=1 PL_SCALE=0.45 PL_SHARPEN=0 PL_MAX_LIGHTS=2 \
        PL_GLOW=0 PL_FRAME_SHADOWS=0
done
cat "$out"
