#!/usr/bin/env bash
# startup_memory.sh -- start-up time to the first flip and resident memory over 10,000 frames, both of
# the intro's own start-up sequence on the dummy drivers (the bench programs choose them themselves).
# Usage: bench/startup_memory.sh [BUILD_DIR]   (default build)
set -euo pipefail
build=${1:-build}

"$build/bench/startup_bench"
echo
"$build/bench/memory_bench" 0       # a window: the desktop's depth, 32 bits on the dummy driver
echo
"$build/bench/memory_bench" 1 16    # full screen at 16 bits
