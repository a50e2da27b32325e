#!/usr/bin/env bash
# e2e_signals.sh -- the stop signals on the real executable under Xvfb: SIGINT, SIGTERM and SIGHUP
# each end it cleanly with status 0 (SIGHUP stays ignored under nohup); with the X server stopped
# (SIGSTOP) the first one still ends it within a second, with one line and status 1, and a second
# one ends it at once by default action.
set -u
exe=$1
. "$(dirname "$0")/support/e2e.sh"

# The intro in a window, given a moment past its first frames before the signal.
start_window() {
    start_intro 0
    sleep 0.3
}

start_xvfb 24

# A display that answers: every stop signal finishes the frame and shuts down cleanly.
for signal in INT TERM HUP; do
    start_window
    sent=$(now_ms)
    kill -"$signal" "$pid"
    wait_exit 5000 "$sent"
    [ "$status" = 0 ] || fail "SIG$signal gave status $status"
    [ -s "$work/stderr" ] && fail "SIG$signal printed to stderr"
    pass "SIG$signal ends it cleanly with status 0 (${took_ms} ms)"
done

# Started with SIGHUP ignored (nohup), the intro keeps ignoring it.
trap '' HUP
start_window
trap - HUP
kill -HUP "$pid"
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "SIGHUP ended an intro started with it ignored"
sent=$(now_ms)
kill -TERM "$pid"
wait_exit 5000 "$sent"
[ "$status" = 0 ] || fail "SIGTERM after an ignored SIGHUP gave status $status"
pass "SIGHUP ignored at start stays ignored; SIGTERM then ends it with status 0"

# A stalled X server: the frame never finishes, so the watchdog ends the intro.
for signal in INT TERM HUP; do
    start_window
    kill -STOP "$xvfb_pid"
    sleep 0.2   # the intro is now waiting on X
    sent=$(now_ms)
    kill -"$signal" "$pid"
    wait_exit 3000 "$sent"
    kill -CONT "$xvfb_pid"
    [ "$status" = 1 ] || fail "stalled X, SIG$signal gave status $status"
    [ "$took_ms" -lt 1500 ] || fail "stalled X, SIG$signal took ${took_ms} ms"
    [ "$(wc -l <"$work/stderr")" = 1 ] || fail "stalled X, SIG$signal: not one line on stderr"
    grep -q '^copperline: the display did not answer after the stop signal; ending without closing it$' \
        "$work/stderr" || fail "stalled X, SIG$signal: unexpected message"
    pass "stalled X: SIG$signal ends it in ${took_ms} ms with status 1: $(cat "$work/stderr")"
done

# A second signal while stalled takes the default action at once, before the watchdog.
for signal in INT TERM; do
    start_window
    kill -STOP "$xvfb_pid"
    sleep 0.2
    sent=$(now_ms)
    kill -"$signal" "$pid"
    sleep 0.05
    kill -"$signal" "$pid"
    wait_exit 3000 "$sent"
    kill -CONT "$xvfb_pid"
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" = "$expected" ] || fail "stalled X, two SIG$signal gave status $status, not $expected"
    [ -s "$work/stderr" ] && fail "stalled X, two SIG$signal printed to stderr"
    pass "stalled X: a second SIG$signal kills it at once (${took_ms} ms)"
done
