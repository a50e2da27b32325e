#!/usr/bin/env bash
# e2e_signals.sh -- the stop signals on the real executable under Xvfb: SIGINT, SIGTERM and SIGHUP
# each end it cleanly with status 0; with the X server stopped (SIGSTOP) the first one still ends it
# within a second, with one line and status 1, and a second one ends it at once by default action.
set -u
exe=$1
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill -CONT "$xvfb_pid" 2>/dev/null && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr"; exit 1; }
pass() { echo "ok: $*"; }

start_xvfb() {
    local n
    for n in $(seq 191 240); do [ -e "/tmp/.X$n-lock" ] || break; done
    Xvfb ":$n" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "Xvfb did not start"
}

# Starts the intro in a window and waits for it to show; sets pid.
start_intro() {
    SDL_AUDIODRIVER=dummy "$exe" 0 >/dev/null 2>"$work/stderr" &
    pid=$!
    for _ in $(seq 100); do
        xdotool search --class copperline >/dev/null 2>&1 && { sleep 0.3; return 0; }
        kill -0 "$pid" 2>/dev/null || fail "copperline exited before showing a window"
        sleep 0.1
    done
    fail "no window"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to $1 ms for the intro to end; sets status (128 + N when signal N killed it) and took_ms,
# the time since the signal was sent at $2.
wait_exit() {
    while kill -0 "$pid" 2>/dev/null && [ $(($(now_ms) - $2)) -lt "$1" ]; do sleep 0.02; done
    took_ms=$(($(now_ms) - $2))
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null
        kill -CONT "$xvfb_pid"
        fail "still running ${took_ms} ms after the signal"
    fi
    wait "$pid"
    status=$?
}

start_xvfb

# A display that answers: every stop signal finishes the frame and shuts down cleanly.
for signal in INT TERM HUP; do
    start_intro
    sent=$(now_ms)
    kill -"$signal" "$pid"
    wait_exit 5000 "$sent"
    [ "$status" = 0 ] || fail "SIG$signal gave status $status"
    [ -s "$work/stderr" ] && fail "SIG$signal printed to stderr"
    pass "SIG$signal ends it cleanly with status 0 (${took_ms} ms)"
done

# A stalled X server: the frame never finishes, so the watchdog ends the intro.
for signal in INT TERM; do
    start_intro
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
    start_intro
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
