#!/usr/bin/env bash
# Times the workloads of bench/avm/workloads in the peer player, work for work with bench_avm:
# each becomes a two-frame movie whose first frame runs the workload between two getTimer()
# reads (the peer's real clock) and traces the difference; the first run is left out (warm-up)
# and the median of the rest printed in milliseconds.
# usage: bench/avm/peer-times.sh AS2C PEER_DIR [RUNS]   (AS2C: build/bench/tools/as2c/as2c)
set -euo pipefail
as2c=$1
peer=$2
runs=${3:-7}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for source in "$here"/workloads/*.as; do
  name=$(basename "$source" .as)
  {
    echo 'var benchStart = getTimer();'
    cat "$source"
    echo 'trace(getTimer() - benchStart);'
  } > "$work/$name.as"
  "$as2c" "$work/$name.as" -o "$work/$name.swf" --frames 2 --fps 120
  # Frame 1 runs again every second tick.
  times=$(node "$peer/ruffle-run.mjs" "$work/$name.swf" --frames $((2 * (runs + 1))) --real-clock \
            --movie-timeout 600 --timeout 900 | tail -n +2 | sort -n)
  count=$(echo "$times" | wc -l)
  median=$(echo "$times" | sed -n "$(((count + 1) / 2))p")
  printf '%-10s %8s ms  (runs: %s)\n' "$name" "$median" "$(echo $times | tr '\n' ' ')"
done
