#!/usr/bin/env bash
# e2e_window.sh -- the real executable in a real window under Xvfb: it opens 640x480, takes a real
# Escape key press and exits 0; SIGTERM ends it cleanly; without a display it says so in one line.
set -u
exe=$1
work=$(mktemp -d)
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr"; exit 1; }
pass() { echo "ok: $*"; }

start_xvfb() {
    local n
    for n in $(seq 91 140); do [ -e "/tmp/.X$n-lock" ] || break; done
    Xvfb ":$n" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "Xvfb did not start"
}

# Starts the intro and waits for its 640x480 window; sets pid and win.
start_intro() {
    SDL_AUDIODRIVER=dummy "$exe" "$@" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    win=""
    for _ in $(seq 100); do
        for w in $(xdotool search --class copperline 2>/dev/null); do
            geometry=$(xwininfo -id "$w" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
            [ "$geometry" = "640x480" ] && win=$w && return 0
        done
        kill -0 "$pid" 2>/dev/null || fail "copperline $* exited before showing a window"
        sleep 0.1
    done
    fail "no 640x480 window for copperline $*"
}

# Waits up to 10 s for the intro to end; sets status to its exit status.
wait_exit() {
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "copperline did not end"; }
    wait "$pid"
    status=$?
}

start_xvfb

start_intro 0
sleep 1
import -window "$win" "$work/window.png" 2>/dev/null || fail "no screenshot"
size=$(identify -format '%wx%h' "$work/window.png")
[ "$size" = "640x480" ] || fail "screenshot is $size"
mean=$(convert "$work/window.png" -colorspace gray -format '%[fx:mean]' info:)
awk "BEGIN {exit !($mean > 0.01)}" || fail "the window is black (mean $mean)"
[ -n "${COPPERLINE_SHOTS:-}" ] && cp "$work/window.png" "$COPPERLINE_SHOTS/window.png"
xdotool windowfocus --sync "$win" key Escape
wait_exit
[ "$status" = 0 ] || fail "Escape gave status $status"
[ -s "$work/stderr" ] && fail "the normal path printed to stderr"
pass "window 640x480, picture shown, Escape exits 0"

start_intro 0
sleep 0.5
kill -TERM "$pid"
wait_exit
[ "$status" = 0 ] || fail "SIGTERM gave status $status"
pass "SIGTERM exits 0"

env -u DISPLAY SDL_VIDEODRIVER=x11 "$exe" 0 >"$work/stdout" 2>"$work/stderr"
status=$?
[ "$status" = 1 ] || fail "no display gave status $status"
lines=$(wc -l <"$work/stderr")
[ "$lines" = 1 ] || fail "no display printed $lines lines"
grep -q '^copperline: cannot open a 640x480 display: ' "$work/stderr" || fail "unexpected message"
pass "no display: status 1, one line: $(cat "$work/stderr")"

env -u DISPLAY bash "$(dirname "$0")/../tools/run.sh" "$exe" 0 2>"$work/stderr"
[ $? = 1 ] && grep -q 'no display' "$work/stderr" || fail "run.sh without a display"
pass "make run without a display says so"
