#!/usr/bin/env bash
# command_line_runs.sh -- the built programs as a user meets them: --help and --version without a
# display, and their failure when standard output is full; the one-line refusal when no display can
# be opened (standard output a pipe, so SDL's text-mode drivers would show) or no thread can start;
# closed standard streams; no ALSA chatter when the sound device is missing, and Alt+Enter switching
# a real window to full screen and back on Xvfb.
# Usage: command_line_runs.sh COPPERLINE CAPTURE VERSION [compat]. With "compat" (sdl12-compat, whose
# full screen needs a window manager) the Alt+Enter run only checks that the intro goes on.
set -u
exe=$1
capture=$2
version=$3
compat=${4:-}
. "$(dirname "$0")/support/e2e.sh"

# Runs a program with no display at all and standard output a pipe; sets status, out, err, took.
run_headless() {
    local start=$EPOCHREALTIME
    env -u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY timeout 10 "$@" 2>"$work/err" | cat >"$work/out"
    status=${PIPESTATUS[0]}
    took=$(awk "BEGIN {print $EPOCHREALTIME - $start}")
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

for word in --help -h; do
    for args in "$word" "0 $word" "1 16 $word"; do
        run_headless "$exe" $args
        [ "$status" = 0 ] || fail "copperline $args: status $status (stderr: $err)"
        [ -z "$err" ] || fail "copperline $args printed to stderr: $err"
        grep -q '^usage: copperline \[MODE \[DEPTH\]\]' "$work/out" || fail "copperline $args: no usage"
        for topic in Controls: Environment: 'Exit status' Alt+Enter SDL_AUDIODRIVER SDL12COMPAT_WINDOW_SCALING \
            -root '-window-id ID' -sound XSCREENSAVER_WINDOW; do
            grep -q -- "$topic" "$work/out" || fail "copperline $args: the usage does not mention $topic"
        done
    done
done
pass "--help and -h print the usage and exit 0 without a display"

run_headless "$exe" --version
[ "$status" = 0 ] && [ "$out" = "copperline $version" ] && [ -z "$err" ] || fail "--version: status $status, '$out'"
run_headless "$capture" --version
[ "$status" = 0 ] && [ "$out" = "copperline-capture $version" ] || fail "capture --version: status $status, '$out'"
run_headless "$capture" --help
[ "$status" = 0 ] && grep -q '^usage: copperline-capture' "$work/out" || fail "capture --help: status $status"
pass "--version says $version; the capture tool answers --help and --version"

# Both usages name -h beside --help, and SIGHUP among the stop signals of their exit statuses.
for program in "$exe" "$capture"; do
    run_headless "$program" --help
    grep -q -- "--help | -h | --version$" "$work/out" || fail "$(basename "$program") --help: no -h in the usage lines"
    grep -A2 '^Exit status' "$work/out" | grep -q SIGHUP || fail "$(basename "$program") --help: no SIGHUP in the exit status"
done
pass "--help lists -h and SIGHUP"

# An answer that cannot be written is a failure, said on standard error.
for program in "$exe" "$capture"; do
    for word in --help --version; do
        env -u DISPLAY "$program" "$word" >/dev/full 2>"$work/err"
        status=$?
        [ "$status" = 1 ] || fail "$(basename "$program") $word >/dev/full: status $status"
        grep -q "^$(basename "$program"): cannot write to standard output: No space left on device$" "$work/err" \
            || fail "$(basename "$program") $word >/dev/full: '$(cat "$work/err")'"
    done
done
pass "--help and --version into a full device: status 1 and one line"

# A stack limit of 100 GB is every new thread's stack too, so the song's thread cannot start.
(ulimit -s 100000000 && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" 0) >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 1 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" = 1 ] \
    && grep -q "^copperline: cannot start the song's thread: " "$work/err" \
    || fail "no thread: status $status, '$(cat "$work/err")'"
pass "no thread can start: $(cat "$work/err")"

# All three standard streams closed: the video is written whole, nothing lands in it.
mkdir "$work/closed"
(cd "$work/closed" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$capture" --seconds 2 out.mp4 <&- >&- 2>&-)
status=$?
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 \
         "$work/closed/out.mp4" 2>&1)
[ "$status" = 0 ] && [ "$frames" = 120 ] || fail "capture with closed streams: status $status, frames '$frames'"
pass "the capture with its standard streams closed writes all 120 frames"

# No display: one line on stderr, nothing on stdout, status 1, well within a second. Words that
# only look like options are MODE as ever.
for args in "" 0 "1 16" "0 16" --helpx -help --Version -; do
    run_headless "$exe" $args
    label="copperline ${args:-(no arguments)} without a display"
    [ "$status" = 1 ] || fail "$label: status $status (stdout ${#out} bytes)"
    [ -z "$out" ] || fail "$label wrote ${#out} bytes to stdout"
    [ "$err" = "copperline: cannot open a 640x480 display: DISPLAY is not set" ] || fail "$label: stderr '$err'"
    awk "BEGIN {exit !($took < 1)}" || fail "$label took $took s"
done
pass "no display: one line, status 1, in under a second"

start_xvfb 24

# A display that does not answer is named in the line.
n=900
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
gone=":$n"
DISPLAY=$gone timeout 10 "$exe" 0 2>"$work/err" | cat >"$work/out"
status=${PIPESTATUS[0]}
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "copperline: cannot open a 640x480 display: no display answers at DISPLAY=$gone" ] \
    || fail "an unreachable display: status $status, '$(cat "$work/err")'"
pass "an unreachable display is named"

# The intro with its standard streams closed has /dev/null on them while its window is up, not the
# X connection or a file it opened; SIGTERM still ends it cleanly.
SDL_AUDIODRIVER=dummy "$exe" 0 <&- >&- 2>&- &
pid=$!
for _ in $(seq 100); do
    [ -n "$(xdotool search --class copperline 2>/dev/null)" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the intro with closed streams exited before its window"
    sleep 0.1
done
sleep 0.3
for fd in 0 1 2; do
    target=$(readlink "/proc/$pid/fd/$fd")
    [ "$target" = /dev/null ] || { kill -KILL "$pid"; fail "the intro's descriptor $fd is '$target', not /dev/null"; }
done
kill -TERM "$pid"
wait_exit 5000
[ "$status" = 0 ] || fail "the intro with closed streams: status $status after SIGTERM"
pass "the intro with its standard streams closed has /dev/null on 0 to 2"

wait_picture_at() {   # $1: the position wanted
    for _ in $(seq 50); do [ "$(picture_at)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}

# A sound device that cannot be opened: ALSA reports it through its error hook, which the
# intro keeps quiet; the intro runs on, silent, and says nothing.
intro_audio=alsa AUDIODEV=copperline-no-such-device start_intro 0
xdotool windowfocus --sync "$win" 2>/dev/null
if [ -z "$compat" ]; then
    wait_picture_at +0+0 || fail "the window's picture is not at +0+0 ($(picture_at))"
    xdotool key alt+Return
    wait_picture_at +192+144 || fail "Alt+Enter did not go full screen (picture at $(picture_at))"
    xdotool key alt+Return
    wait_picture_at +0+0 || fail "the second Alt+Enter did not come back to the window ($(picture_at))"
    pass "Alt+Enter: full screen, then the window again"
else
    xdotool key alt+Return; sleep 0.3; xdotool key alt+Return; sleep 0.3
fi
kill -0 "$pid" 2>/dev/null || fail "the intro died on Alt+Enter"
xdotool key Escape
wait_exit 10000
[ "$status" = 0 ] || fail "status $status after Escape"
[ -s "$work/stderr" ] && fail "the intro printed to stderr without a sound device"
[ -s "$work/stdout" ] && fail "the intro printed to stdout"
pass "no sound device: silent run, nothing printed, Escape exits 0"
