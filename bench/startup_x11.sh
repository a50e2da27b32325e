#!/usr/bin/env bash
# startup_x11.sh -- exec to the first flip of `copperline 0` on a live X server (Xvfb) with the song
# playing through SDL's disk audio driver into /dev/null. The server runs with -noreset, so that its
# reset after each run's last client is not counted in the next run.
# Usage: bench/startup_x11.sh [BUILD_DIR]   (default build)
set -euo pipefail
build=${1:-build}
target_ms=25

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
read -r -t 10 -u "$fd" number || { echo "startup_x11.sh: Xvfb did not start" >&2; exit 1; }

# The disk driver prints a warning of its own at every start.
DISPLAY=":$number" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    "$build/bench/startup_bench" "$target_ms" 2>/dev/null
