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

count() { # mode set toggle
    LD_PRELOAD=$preload OW_RASTER_NO_DIGEST=1 valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect="$3" "$bin" --benchmark_filter="^Ours/$1/$2\$" --benchmark_min_time=0 >/dev/null 2>&1
    echo "$1/$2 $(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')"
}

for mode in Fill1Core Stroke1Core; do
    for set in 0 1 2 3; do
        count "$mode" "$set" '(anonymous namespace)::OurFrame*'
    done
done

if [ "${OW_COUNT_PART:-0}" = 1 ]; then
    for mode in FillPart1Core StrokePart1Core; do
        for set in 0 1 2 3; do
            count "$mode" "$set" '(anonymous namespace)::OurPartFrames*'
        done
    done
fi
