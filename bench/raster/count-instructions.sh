#!/usr/bin/env bash
# Instructions per one-core frame for the eight cases of bench_raster, counted by callgrind
# (they repeat exactly from run to run, unlike times on a shared host).
#   bench/raster/count-instructions.sh [build/bench/bench/raster/bench_raster]
set -euo pipefail
bin=${1:-build/bench/bench/raster/bench_raster}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for mode in Fill1Core Stroke1Core; do
    for set in 0 1 2 3; do
        OW_RASTER_NO_DIGEST=1 valgrind --tool=callgrind --callgrind-out-file="$out" \
            --toggle-collect='(anonymous namespace)::OurFrame*' "$bin" \
            --benchmark_filter="^Ours/$mode/$set\$" --benchmark_min_time=0 >/dev/null 2>&1
        echo "$mode/$set $(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')"
    done
done
