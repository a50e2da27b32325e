# e2e.sh -- what the tests/*.sh scripts share: a scratch folder, an Xvfb server of its own, starting
# the real executable and waiting for its 640x480 window, waiting for it to end, and the ok/FAIL lines.
# Sourced, never run: `. "$(dirname "$0")/support/e2e.sh"` after setting exe.
#
# Sets: work (scratch folder, removed at exit), xvfb_pid, DISPLAY, pid and win (the intro's process
# and window), status and took_ms (after wait_exit). The intro's output goes to $work/stdout and
# $work/stderr; fail prints the latter.

work=$(mktemp -d)
xvfb_pid=""

e2e_cleanup() {
    # A test may leave the server stopped (SIGSTOP); it must run again to take the TERM.
    [ -n "$xvfb_pid" ] && kill -CONT "$xvfb_pid" 2>/dev/null && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*"; [ -s "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr"; exit 1; }
pass() { echo "ok: $*"; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts Xvfb at X depth $1 (and size $2, 1024x768 unless given) on a free display of the server's
# own choosing (-displayfd takes the number under the server's lock, so scripts that run at once
# never share one); a server this script started before is stopped first.
start_xvfb() {
    local depth=$1 size=${2:-1024x768} fd number
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 "${size}x$depth" -noreset -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    read -r -t 10 -u "$fd" number || fail "Xvfb at depth $depth did not start"
    exec {fd}<&-
    export DISPLAY=":$number"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "Xvfb at depth $depth did not answer at $DISPLAY"
}

# Starts the intro with these arguments and waits up to 10 s for its 640x480 window (in full screen
# the child of the screen-sized one); sets pid and win. Its sound goes to SDL's dummy driver unless
# intro_audio names another.
start_intro() {
    SDL_AUDIODRIVER=${intro_audio:-dummy} "$exe" "$@" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    win=""
    local w
    for _ in $(seq 100); do
        for w in $(xdotool search --class copperline 2>/dev/null); do
            [ "$(xwininfo -id "$w" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')" = 640x480 ] \
                && win=$w && return 0
        done
        kill -0 "$pid" 2>/dev/null || fail "copperline $* exited before showing a window"
        sleep 0.1
    done
    fail "no 640x480 window for copperline $*"
}

# Where the intro's 640x480 picture lies on the root window: +0+0 in a window; in full screen the
# child of the screen-sized window, centred.
picture_at() { xwininfo -root -tree | awk '/ 640x480\+/ {print $NF}' | sort -t+ -k2 -n | tail -n 1; }

# The RGB digest of each frame of a picture or a numbered sequence ($1, as ffmpeg names its input).
frame_digests() { ffmpeg -v error -i "$1" -pix_fmt rgb24 -f framemd5 - | awk -F', *' '!/^#/ {print $NF}'; }

# Waits up to $1 ms (counted from $2, a now_ms time, or from now) for the intro to end; sets status
# (128 + N when signal N killed it) and took_ms. One still running then is killed, and the test fails.
wait_exit() {
    local limit=$1 since=${2:-$(now_ms)}
    while kill -0 "$pid" 2>/dev/null && [ $(($(now_ms) - since)) -lt "$limit" ]; do sleep 0.02; done
    took_ms=$(($(now_ms) - since))
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null
        [ -n "$xvfb_pid" ] && kill -CONT "$xvfb_pid" 2>/dev/null
        fail "copperline still running ${took_ms} ms later"
    fi
    wait "$pid"
    status=$?
}
