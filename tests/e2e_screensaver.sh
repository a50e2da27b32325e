#!/usr/bin/env bash
# e2e_screensaver.sh -- the intro as an XScreenSaver hack under Xvfb at 1920x1080: in a window
# another program made (no window of its own) and on the root, the capture's frames enlarged 2x
# with every pixel sharp; silent unless -sound, deaf to keys, ended by SIGTERM with status 0 within a
# second; a window ID that names no window refused with status 2.
set -u
exe=$1
capture=$(dirname "$exe")/copperline-capture
maker=$(dirname "$exe")/tests/host_window_maker
. "$(dirname "$0")/support/e2e.sh"
[ -x "$maker" ] || fail "no $maker (build the tests)"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$capture" --quiet --frames-only --seconds 5 "$work/frames" \
    || fail "the capture failed"
frame_digests "$work/frames/frame-%06d.png" >"$work/captured"

# Starts the intro with these arguments (no window of its own to wait for); sets pid.
start_hack() {
    SDL_AUDIODRIVER=${intro_audio:-dummy} "$exe" "$@" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    sleep 1
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; status=$?; fail "copperline $* ended with status $status"; }
}

# SIGTERM (XScreenSaver's way of stopping a hack; or stop_signal): status 0 within a second,
# nothing on stderr (but the words of SDL's disk driver, when $2 is "disk").
stop_hack() {
    local sent signal=${stop_signal:-TERM}
    sent=$(now_ms)
    kill -"$signal" "$pid"
    wait_exit 3000 "$sent"
    [ "$status" = 0 ] || fail "$1: SIG$signal gave status $status"
    [ "$took_ms" -lt 1000 ] || fail "$1: SIG$signal took $took_ms ms"
    [ "${2:-}" != disk ] && [ -s "$work/stderr" ] && fail "$1: printed to stderr"
    return 0
}

# The picture at $2 (WxH+X+Y) in screenshot $1: every 2x2 block one colour, and halved, one of the
# capture's frames. Sets frame to that frame's number.
check_enlarged() {
    local shot=$1 at=$2 shown
    convert "$shot" -crop "$at" +repage "$work/picture.png"
    convert "$work/picture.png" -sample 50% "$work/halved.png"
    convert "$work/halved.png" -scale 200% "$work/doubled.png"
    [ "$(compare -metric AE "$work/picture.png" "$work/doubled.png" null: 2>&1)" = 0 ] \
        || fail "the picture at $at is not sharp: not every 2x2 block is one colour"
    shown=$(frame_digests "$work/halved.png")
    frame=$(grep -n -x -F "$shown" "$work/captured" | cut -d: -f1)
    [ -n "$frame" ] || fail "the picture at $at, halved, is none of the capture's frames"
    frame=$((frame - 1))
}

# Only black outside the picture: $1 the screenshot, $2 the picture's WxH+X+Y.
check_black_around() {
    local most
    most=$(convert "$1" -region "$2" -fill black -colorize 100 +region -format '%[fx:maxima]' info:)
    [ "$most" = 0 ] || fail "not black around the picture (brightest $most)"
}

top_level() { xwininfo -root -children | awk '/^ +0x/ {print $1}' | sort; }

start_xvfb 24 1920x1080

# A window another program made: drawn into, and no window of the intro's own.
"$maker" 1280 960 >"$work/maker_id" &
maker_pid=$!
for _ in $(seq 50); do [ -s "$work/maker_id" ] && break; sleep 0.1; done
host=$(cat "$work/maker_id")
[ -n "$host" ] || fail "the test's window did not open"
top_level >"$work/before"
start_hack -window-id "$host"
top_level >"$work/after"
cmp -s "$work/before" "$work/after" || fail "copperline -window-id opened a window of its own"
xdotool key --window "$host" Escape 2>/dev/null
import -window "$host" "$work/window.png" 2>/dev/null || fail "no screenshot of the window"
check_enlarged "$work/window.png" 1280x960+0+0
kill -0 "$pid" 2>/dev/null || fail "an Escape sent to the window another program made ended the intro"
stop_hack "-window-id"
pass "-window-id $host: no window of its own, the capture's frame $frame at 2x, sharp; Escape ignored; SIGTERM: 0 in $took_ms ms"

# XSCREENSAVER_WINDOW names the window as -window-id does.
XSCREENSAVER_WINDOW=$host start_hack -root
import -window "$host" "$work/window.png" 2>/dev/null || fail "no screenshot of the window"
check_enlarged "$work/window.png" 1280x960+0+0
stop_hack "XSCREENSAVER_WINDOW"
pass "XSCREENSAVER_WINDOW=$host with -root: that window shows the capture's frame $frame"

# A kit's intro is the same program: it takes -window-id, and its title does not rename the window.
kit=$(cd "$(dirname "$exe")" && pwd)/copperline-kit
(cd "$work" && "$kit" new mine >/dev/null && sed -i 's/^title = ""/title = "My intro"/' mine/settings.toml &&
    "$kit" build mine -o intro >/dev/null) || fail "the kit could not build an intro"
exe_kept=$exe
exe=$work/intro
start_hack -window-id "$host"
import -window "$host" "$work/window.png" 2>/dev/null || fail "no screenshot of the window"
check_enlarged "$work/window.png" 1280x960+0+0
stop_hack "a kit's intro"
exe=$exe_kept
name=$(xwininfo -id "$host" | awk -F'"' '/Window id:/ {print $2}')
[ "$name" = host_window_maker ] || fail "a kit's intro renamed the window it was given to '$name'"
pass "a kit's intro with -window-id: the capture's frame $frame at 2x; the window keeps its name"

# The window changes size: the picture follows, at the largest factor that fits.
start_hack -window-id "$host"
xdotool windowsize "$host" 1500 1000
sleep 0.5
import -window "$host" "$work/window.png" 2>/dev/null || fail "no screenshot of the window"
check_enlarged "$work/window.png" 1280x960+110+20
check_black_around "$work/window.png" 1280x960+110+20
stop_hack "a resized window"
kill "$maker_pid"
pass "the window made 1500x1000: the picture at 2x, centred on black (frame $frame)"

# The root at 1920x1080: 2x, centred, black around; the screen's colormap is left as it was.
colormap=$(xwininfo -root | awk '/Colormap:/ {print $2}')
start_hack -root
import -window root "$work/root.png" 2>/dev/null || fail "no screenshot of the root"
check_enlarged "$work/root.png" 1280x960+320+60
check_black_around "$work/root.png" 1280x960+320+60
stop_signal=INT stop_hack "-root"
[ "$(xwininfo -root | awk '/Colormap:/ {print $2}')" = "$colormap" ] || fail "-root left the root without its colormap"
pass "-root: the capture's frame $frame at 2x, every pixel sharp, black around; SIGINT: 0 in $took_ms ms; the colormap kept"

# Silent unless -sound: SDL's disk driver writes its file only once the device is open.
for sound in "" -sound; do
    rm -f "$work/audio.raw"
    SDL_DISKAUDIOFILE=$work/audio.raw SDL_DISKAUDIODELAY=20 intro_audio=disk start_hack -root $sound
    stop_hack "-root $sound" ${sound:+disk}
    if [ -z "$sound" ]; then
        [ -e "$work/audio.raw" ] && fail "-root opened the sound device without -sound"
    else
        [ -s "$work/audio.raw" ] || fail "-root -sound wrote no sound"
    fi
done
pass "-root opens no sound device; -root -sound plays"

# A window ID that is malformed or names no window: one line, status 2, at once.
for id in 12abc 0x1; do
    "$exe" -window-id "$id" >"$work/stdout" 2>"$work/stderr"
    status=$?
    [ "$status" = 2 ] && [ "$(wc -l <"$work/stderr")" = 1 ] && [ ! -s "$work/stdout" ] \
        || fail "-window-id $id: status $status, '$(cat "$work/stderr")'"
done
pass "-window-id 12abc and 0x1: status 2 and one line ($(cat "$work/stderr"))"

# Debian's XScreenSaver, run as an ordinary user with a home of its own naming copperline -root
# (which XScreenSaver 6 passes as --root, with XSCREENSAVER_WINDOW set): activated, its window
# shows the intro's frames at 2x.
daemon_user=$(id -un)
as_user() { "$@"; }
if [ "$(id -u)" = 0 ]; then
    daemon_user=nobody
    as_user() { runuser -u nobody -- "$@"; }
fi
missing=""
for tool in xscreensaver xscreensaver-command runuser; do
    command -v "$tool" >/dev/null || missing="$missing $tool"
done
if [ -n "$missing" ] || ! id nobody >/dev/null 2>&1; then
    echo "skipped: a real XScreenSaver: missing${missing:- the user nobody}"
    exit 0
fi
chmod 755 "$work"
cp "$exe" "$work/copperline"
mkdir "$work/home"
cat >"$work/home/.xscreensaver" <<END
mode:       one
selected:   0
lock:       False
splash:     False
fade:       False
unfade:     False
timeout:    1:00:00
programs:   "copperline"  $work/copperline -root  \n\\

END
[ "$daemon_user" = nobody ] && chown -R nobody "$work/home"
daemon() { as_user env HOME="$work/home" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy "$@"; }
daemon xscreensaver --no-splash >"$work/xscreensaver.log" 2>&1 &
daemon_pid=$!
for _ in $(seq 50); do daemon xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.1; done
daemon xscreensaver-command -activate >/dev/null 2>&1 || fail "xscreensaver-command -activate failed"
hack=""
for _ in $(seq 50); do
    hack=$(ps -u "$daemon_user" -o pid=,args= | awk -v exe="$work/copperline" '$2 == exe {print $1}')
    [ -n "$hack" ] && break
    sleep 0.1
done
[ -n "$hack" ] || fail "XScreenSaver did not start copperline: $(tail -n 5 "$work/xscreensaver.log")"
sleep 1.5
import -window root "$work/saver.png" 2>/dev/null || fail "no screenshot of the root"
check_enlarged "$work/saver.png" 1280x960+320+60
check_black_around "$work/saver.png" 1280x960+320+60
daemon xscreensaver-command -exit >/dev/null 2>&1
for _ in $(seq 30); do kill -0 "$hack" 2>/dev/null || break; sleep 0.1; done
kill -0 "$hack" 2>/dev/null && fail "copperline still runs after XScreenSaver exited"
wait "$daemon_pid" 2>/dev/null
pass "XScreenSaver as $daemon_user: activated, its window shows the capture's frame $frame at 2x; gone at its exit"
