#!/usr/bin/env bash
# Instructions per one-core frame for the eight cases of bench_raster, counted by callgrind
# (they repeat exactly from run to run, unlike times on a shared host).
#   bench/raster/count-instructions.sh [build/bench/bench/raster/bench_raster]
# With OW_COUNT_PART=1 it also counts the two frames of a FillPart1Core / StrokePart1Core
# iteration (the whole set, then a quarter of it left out), after the eight.
set -euo pipefail
bin=${1:-build/bench/bench/raster/bench_raster}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/callgrind.out

# libhwy (linked through the image decoders) reads its timer with rdtscp at load time where
# valgrind's emulated processor claims to have it, and valgrind stops on it on hosts that lack
# it. The counted frames never use that timer, so a stand-in is loaded ahead of it.
preload=
if ldd "$bin" | grep -q libhwy; then
    cat >"$work/timer.cpp" <<'CPP'
#include <cstdint>
namespace hwy::platform {
uint64_t TimerResolution() { return 1; }
double InvariantTicksPerSecond() { return 1e9; }
double Now() { return 0.0; }
}
CPP
    echo 'HWY_0 { global: *; };' >"$work/timer.map"
    g++ -O2 -shared -fPIC -Wl,--version-script="$work/timer.map" "$work/timer.cpp" -o "$work/libtimer.so"
    preload=$work/libtimer.so
fi

for mode in Fill1Core Stroke1Core; do
    for set in 0 1 2 3; do
        LD_PRELOAD=$preload OW_RASTER_NO_DIGEST=1 valgrind --tool=callgrind --callgrind-out-file="$out" \
            --toggle-collect='(anonymous namespace)::OurFrame*' "$bin" \
            --benchmark_filter="^Ours/$mode/$set\$" --benchmark_min_time=0 >/dev/null 2>&1
        echo "$mode/$set $(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')"
    done
done

if [ "${OW_COUNT_PART:-0}" = 1 ]; then
    for mode in FillPart1Core StrokePart1Core; do
        for set in 0 1 2 3; do
            LD_PRELOAD=$preload OW_RASTER_NO_DIGEST=1 valgrind --tool=callgrind --callgrind-out-file="$out" \
                --toggle-collect='(anonymous namespace)::OurPartFrames*' "$bin" \
                --benchmark_filter="^Ours/$mode/$set\$" --benchmark_min_time=0 >/dev/null 2>&1
            echo "$mode/$set $(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')"
        done
    done
fi
