#!/usr/bin/env bash
# profile_frame.sh -- where the instructions of one 32-bit frame go, by layer, under callgrind.
# Counts only what run_frame calls (the set-up is left out); instructions, not time: SDL's blits and
# fills are memory-bound, so read this next to frame_bench's per-layer times.
# Usage: bench/profile_frame.sh [BUILD_DIR] [DEPTH]   (defaults build, 32)
set -euo pipefail
build=${1:-build}
depth=${2:-32}
out=$(mktemp /tmp/copperline-callgrind.XXXXXX)
trap 'rm -f "$out"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='run_frame*' \
    "$build/bench/frame_bench" --benchmark_filter="^frame/$depth/" --benchmark_min_time=1 >/dev/null 2>&1

# The calling tree of the frame and of the two layers that call SDL most.
callgrind_annotate --inclusive=yes --tree=calling "$out" 2>/dev/null |
    awk '/\*  .*(run_frame|step_sine_scroller|step_logo)\(\)/ { show = 1 } show && /^$/ { show = 0; print "" } show'
