#!/usr/bin/env bash
# e2e_pointer.sh -- the window under Xvfb with the pointer resting inside it before it opens and
# nobody touching it after: SDL's first motion event only places the pointer, so the window shows
# the frames the capture draws on the dummy driver, not stars thrown by where the pointer sits.
set -u
exe=$1
capture=$(dirname "$exe")/copperline-capture
. "$(dirname "$0")/support/e2e.sh"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$capture" --quiet --frames-only --seconds 5 "$work/frames" \
    || fail "the capture failed"
frame_digests "$work/frames/frame-%06d.png" >"$work/captured"
[ "$(wc -l <"$work/captured")" = 300 ] || fail "the capture gave $(wc -l <"$work/captured") frames"

start_xvfb 24
for at in "300 200" "600 50"; do
    xdotool mousemove $at
    start_intro 0
    sleep 1
    import -window "$win" "$work/window.png" 2>/dev/null || fail "no screenshot"
    kill -TERM "$pid"
    wait_exit 10000
    shown=$(frame_digests "$work/window.png")
    frame=$(grep -n -x -F "$shown" "$work/captured" | cut -d: -f1)
    [ -n "$frame" ] || fail "with the pointer at $at the window shows none of the capture's frames"
    pass "pointer at $at: the window shows the capture's frame $((frame - 1))"
done
