#!/usr/bin/env bash
# e2e_modes.sh -- the real executable on Xvfb at X depths 16 and 24, in windows and full screen,
# with real key presses and mouse motion: every command line shows all four layers, the keys change
# the wave, Escape ends with status 0.
# Usage: e2e_modes.sh EXECUTABLE [compat]. With "compat" (the SDL 1.2 library on top of SDL 2) the
# full-screen pictures are not checked: without a window manager SDL 2 leaves its scaled full-screen
# window at 640x480 on Xvfb and shows only a corner of the picture; those runs still take the keys
# and must end with status 0.
set -u
exe=$1
compat=${2:-}
. "$(dirname "$0")/support/e2e.sh"

# The picture as the viewer sees it: the root window, cut where a 640x480 window lies on it (in full
# screen that is a child of the screen-sized window, centred).
shot() {
    local at
    at=$(picture_at)
    import -window root "$work/root.png" 2>/dev/null || fail "no screenshot"
    convert "$work/root.png" -crop "640x480$at" +repage "$work/$1.png"
}

# Fraction of a region's pixels that are vivid colour (the logo and the copper letters; stars are grey).
vivid() {   # image WxH+X+Y
    convert "$work/$1.png" -crop "$2" +repage -fx 'saturation > 0.5 && lightness > 0.15' -format '%[fx:mean]' info:
}
# Fraction of a region's pixels that are lit at all.
lit() { convert "$work/$1.png" -crop "$2" +repage -colorspace gray -threshold 3% -format '%[fx:mean]' info:; }
# Spread of a region's values (0 for a uniform row).
spread() { convert "$work/$1.png" -crop "$2" +repage -colorspace gray -format '%[fx:standard_deviation]' info:; }
above() { awk "BEGIN {exit !($1 > $2)}"; }

check_layers() {   # the four layers of the first second
    local label=$1
    above "$(lit early 640x40+0+0)" 0.002 || fail "$label: no stars in the top rows"
    above "$(vivid early 640x45+0+45)" 0.002 || fail "$label: no big letters on the wave's crest"
    above "$(vivid early 640x350+0+95)" 0.02 || fail "$label: no logo"
    above "$(lit early 300x15+0+451)" 0.9 || fail "$label: no bar at y 450"
    above 0.02 "$(spread early 300x1+0+458)" || fail "$label: the empty bar is not uniform"
}

run_case() {   # X depth, then the intro's arguments
    local xdepth=$1; shift
    local label="X depth $xdepth, copperline $*"
    start_intro "$@"
    xdotool windowfocus --sync "$win" 2>/dev/null
    # A window can be mapped a moment before its first flip (longer in a sanitized build), and the
    # first frame has one point per star: the top rows fill as the trails grow over the next few.
    sleep 0.1
    for _ in $(seq 30); do
        shot early
        above "$(lit early 640x480+0+0)" 0.01 && above "$(lit early 640x40+0+0)" 0.004 && break
        sleep 0.1
    done
    # Amplitude 110 down to 0 puts the letters on a flat line at row 160; presses closer than 2 ms
    # apart would be merged by SDL as a key repeat.
    xdotool mousemove --window "$win" 100 240 mousemove_relative -- 300 0
    xdotool key --delay 5 $(printf 'Up %.0s' $(seq 22))
    sleep 0.1
    shot flat   # taken before the logo's first landing, ~1.6 s in, so it is still below row 95
    local mode=${1:-}
    if [ -z "$compat" ] || [ "${mode:0:1}" = 0 ]; then
        check_layers "$label"
        above 0.0005 "$(vivid flat 640x45+0+45)" || fail "$label: Up did not flatten the wave"
        above "$(vivid flat 640x32+0+160)" 0.05 || fail "$label: no letters on the flat line"
    fi
    kill -0 "$pid" 2>/dev/null || fail "$label: died on input"
    [ -n "${COPPERLINE_SHOTS:-}" ] && cp "$work/early.png" "$COPPERLINE_SHOTS/x$xdepth-${*// /_}.png"
    xdotool key Escape
    wait_exit 10000
    [ "$status" = 0 ] || fail "$label: status $status"
    pass "$label"
}

for xdepth in 24 16; do
    start_xvfb "$xdepth"
    run_case "$xdepth" 0
    run_case "$xdepth" 0 16
    run_case "$xdepth" 05
    run_case "$xdepth"
    run_case "$xdepth" 1 16
    run_case "$xdepth" x 15
    run_case "$xdepth" "" 32
    run_case "$xdepth" 1 abc
    run_case "$xdepth" 1 24
    run_case "$xdepth" 1 -8
done
