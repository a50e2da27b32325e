#!/usr/bin/env bash
# bench.sh -- what `make bench` runs: the frame against its memory floor, start-up and memory on the
# dummy drivers, start-up and the idle share of a core on a live X server, in a window and as a
# screensaver on a 1920x1080 root; then the figures that have
# targets, side by side. Times are noisy while other work shares the machine: compare medians of
# several runs, or instruction counts (bench/frame_instructions.sh).
# Usage: bench/bench.sh [BUILD_DIR]   (default build)
set -euo pipefail
build=${1:-build}
here=$(dirname "$0")
log=$(mktemp /tmp/copperline-bench.XXXXXX)
trap 'rm -f "$log"' EXIT

"$build/bench/frame_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true | tee -a "$log"
echo
"$here/startup_memory.sh" "$build" | tee -a "$log"
echo
"$here/startup_x11.sh" "$build" | tee -a "$log"
echo
"$here/idle_x11.sh" "$build" | tee -a "$log"
echo
"$here/root_x11.sh" "$build" | tee -a "$log"

echo
echo "targets"
grep 'target at most' "$log" | sed 's/^ */  /'
