#!/usr/bin/env bash
# e2e_window.sh -- the real executable in a real window under Xvfb: it opens 640x480, takes a real
# Escape key press and exits 0; SIGTERM ends it cleanly; without a display it says so in one line.
set -u
exe=$1
. "$(dirname "$0")/support/e2e.sh"

start_xvfb 24

start_intro 0
sleep 1
import -window "$win" "$work/window.png" 2>/dev/null || fail "no screenshot"
size=$(identify -format '%wx%h' "$work/window.png")
[ "$size" = "640x480" ] || fail "screenshot is $size"
mean=$(convert "$work/window.png" -colorspace gray -format '%[fx:mean]' info:)
awk "BEGIN {exit !($mean > 0.01)}" || fail "the window is black (mean $mean)"
[ -n "${COPPERLINE_SHOTS:-}" ] && cp "$work/window.png" "$COPPERLINE_SHOTS/window.png"
xdotool windowfocus --sync "$win" key Escape
wait_exit 10000
[ "$status" = 0 ] || fail "Escape gave status $status"
[ -s "$work/stderr" ] && fail "the normal path printed to stderr"
pass "window 640x480, picture shown, Escape exits 0"

start_intro 0
sleep 0.5
kill -TERM "$pid"
wait_exit 10000
[ "$status" = 0 ] || fail "SIGTERM gave status $status"
pass "SIGTERM exits 0"

env -u DISPLAY SDL_VIDEODRIVER=x11 "$exe" 0 >"$work/stdout" 2>"$work/stderr"
status=$?
[ "$status" = 1 ] || fail "no display gave status $status"
lines=$(wc -l <"$work/stderr")
[ "$lines" = 1 ] || fail "no display printed $lines lines"
grep -q '^copperline: cannot open a 640x480 display: ' "$work/stderr" || fail "unexpected message"
pass "no display: status 1, one line: $(cat "$work/stderr")"
