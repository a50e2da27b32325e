#!/usr/bin/env bash
# root_x11.sh -- the share of one core the intro takes as a screensaver on a 1920x1080 root window
# (Xvfb at 24 bits; the picture enlarged 2x), next to bare_flip, an SDL program that only flips a
# window of that size at 60 frames a second: each process's user and system time from /proc over
# ROOT_SECONDS (20), after a second to settle. The X server's own work is not counted in either.
# Usage: bench/root_x11.sh [BUILD_DIR]   (default build)
set -euo pipefail
build=${1:-build}
seconds=${ROOT_SECONDS:-20}

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
server=$!
program=
trap 'kill $program "$server" 2>/dev/null; wait 2>/dev/null' EXIT
read -r -t 10 -u "$fd" number || { echo "root_x11.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Fields 14 and 15 of /proc/PID/stat: user and system time of all the process's threads, in ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }

# Runs the command for the measured seconds and prints its share of a core, in per cent.
core_share() {
    "$@" >/dev/null 2>&1 &
    program=$!
    sleep 1
    local before after start_ns end_ns
    before=$(cpu_ticks)
    start_ns=$(date +%s%N)
    sleep "$seconds"
    after=$(cpu_ticks)
    end_ns=$(date +%s%N)
    kill -0 "$program" 2>/dev/null || { echo "root_x11.sh: $1 ended early" >&2; exit 1; }
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=
    awk -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" -v ns=$((end_ns - start_ns)) \
        'BEGIN { printf "%.2f", 100 * ticks / hz / (ns / 1e9) }'
}

intro=$(core_share "$build/copperline" -root)
bare=$(core_share "$build/bench/bare_flip" 1920 1080)
echo "on a 1920x1080 root under Xvfb at 60 fps, $seconds s: copperline -root $intro% of a core," \
    "a bare SDL flip of 1920x1080 $bare%"
