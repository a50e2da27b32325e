#!/usr/bin/env bash
# idle_x11.sh -- the share of one core the intro takes in a window at its 60 frames a second, on a
# live X server (Xvfb) with the song playing through SDL's disk audio driver into /dev/null: the
# process's user and system time from /proc over IDLE_SECONDS (30), after a second to settle.
# Usage: bench/idle_x11.sh [BUILD_DIR]   (default build)
set -euo pipefail
build=${1:-build}
seconds=${IDLE_SECONDS:-30}
target_percent=1.5

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
server=$!
intro=
trap 'kill $intro "$server" 2>/dev/null; wait 2>/dev/null' EXIT
read -r -t 10 -u "$fd" number || { echo "idle_x11.sh: Xvfb did not start" >&2; exit 1; }

DISPLAY=":$number" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    "$build/copperline" 0 >/dev/null 2>&1 &
intro=$!
sleep 1

# Fields 14 and 15 of /proc/PID/stat: user and system time of all the process's threads, in ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$intro/stat"; }
before=$(cpu_ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
after=$(cpu_ticks)
end_ns=$(date +%s%N)
kill -0 "$intro" 2>/dev/null || { echo "idle_x11.sh: the intro ended early" >&2; exit 1; }

awk -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" -v ns=$((end_ns - start_ns)) \
    -v target="$target_percent" -v seconds="$seconds" 'BEGIN {
    percent = 100 * ticks / hz / (ns / 1e9)
    printf "idle in a window at 60 fps under Xvfb, %d s: %.2f%% of a core, target at most %.1f%%: %s\n",
           seconds, percent, target, percent <= target ? "met" : "NOT met" }'
