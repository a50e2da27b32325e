#!/usr/bin/env bash
# from_disk.sh -- the intro built with an archive that holds nothing (copperline-from-disk), run from
# folders of files on the dummy drivers. With the eight assets, or without the texts and the music,
# it runs until SIGTERM and ends silently with status 0; an edited bitmap is the one it loads; a
# bitmap that is missing, a directory, a named pipe, a device or too large ends it at once with one
# line naming the file and status 1; a text or the music refused that way is reported in one line
# each and the intro goes on.
# Usage: from_disk.sh EXECUTABLE ASSET_FOLDER leaks|no-leaks NAME... with the archive's asset names.
# With "leaks" (the sanitized build) the runs that end normally also run LeakSanitizer, so a buffer
# read from disk and never freed fails them.
set -u
exe=$(realpath "$1")
assets=$(realpath "$2")
leaks=$3
shift 3
names="$*"
[ -n "$names" ] || { echo "usage: from_disk.sh EXECUTABLE ASSET_FOLDER leaks|no-leaks NAME..." >&2; exit 2; }
. "$(dirname "$0")/support/e2e.sh"   # work, fail, pass

bitmaps="palkki.bmp minifontti.bmp logo.bmp copper1.bmp fontti_perus.bmp"
# Leak checks are off for the sanitized ctest run as a whole; these runs turn them back on.
[ "$leaks" = leaks ] && export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1"

# A new folder $work/$1 holding the given assets; sets folder.
folder_with() {
    folder="$work/$1"
    shift
    mkdir "$folder"
    for name in "$@"; do cp "$assets/$name" "$folder/"; done
}

# Starts the intro in $folder; sets pid.
start_in() {
    (cd "$folder" && exec "$exe" 0) >/dev/null 2>"$work/stderr" &
    pid=$!
}

# Waits up to $1 tenths of a second for the intro to end; sets status. False when it is still running.
ended_within() {
    for _ in $(seq "$1"); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && return 1
    wait "$pid"
    status=$?
}

# The intro in $folder must end by itself within 10 s: status 1, one line, this one.
expect_failure() {   # what the failure line says
    start_in
    ended_within 100 || { kill -KILL "$pid"; wait "$pid" 2>/dev/null; fail "$1: still running after 10 s"; }
    [ "$status" = 1 ] || fail "$1: status $status"
    [ "$(wc -l <"$work/stderr")" = 1 ] || fail "$1: not one line on stderr"
    [ "$(cat "$work/stderr")" = "copperline: cannot build the scene: cannot load $1" ] ||
        fail "$1: the message is: $(cat "$work/stderr")"
    pass "status 1: $(cat "$work/stderr")"
}

# The intro in $folder must still run after a second and end with status 0 on SIGTERM; stderr must
# be the lines given, in any order (none: silent).
expect_running() {   # what it is, then the lines expected on stderr
    local what=$1
    shift
    start_in
    ended_within 10 && fail "$what: ended by itself with status $status"
    kill -TERM "$pid"
    ended_within 100 || { kill -KILL "$pid"; wait "$pid" 2>/dev/null; fail "$what: SIGTERM did not end it"; }
    [ "$status" = 0 ] || fail "$what: status $status after SIGTERM"
    printf '%s\n' "$@" | sed '/^$/d' | sort >"$work/expected"
    sort "$work/stderr" | diff -q - "$work/expected" >/dev/null || fail "$what: unexpected stderr"
    pass "$what: runs, SIGTERM ends it with status 0${*:+, stderr as expected}"
}

folder_with all $names
expect_running "the eight assets"

folder_with bitmaps_only $bitmaps
expect_running "the five bitmaps, no texts, no music"

# An artist's edit is picked up without a rebuild: here a logo cut short.
folder_with edited $names
head -c 1000 "$assets/logo.bmp" >"$folder/logo.bmp"
expect_failure '"logo.bmp": pixel rows cut short'

folder_with empty
expect_failure '"palkki.bmp": neither in the archive nor in the working directory'

# Each bitmap in turn replaced by something the reader refuses; the ones before it load.
folder_with missing $names
rm "$folder/fontti_perus.bmp"
expect_failure '"fontti_perus.bmp": neither in the archive nor in the working directory'

folder_with directory $names
rm "$folder/copper1.bmp" && mkdir "$folder/copper1.bmp"
expect_failure '"copper1.bmp": a directory, not a file'

folder_with fifo $names
rm "$folder/logo.bmp" && mkfifo "$folder/logo.bmp"
expect_failure '"logo.bmp": a named pipe, not a regular file'

folder_with device $names
ln -sf /dev/zero "$folder/palkki.bmp"
expect_failure '"palkki.bmp": a device, not a regular file'

folder_with too_large $names
truncate -s $((64 * 1024 * 1024 + 1)) "$folder/minifontti.bmp"   # sparse: nothing is written
expect_failure '"minifontti.bmp": larger than the 64 MiB an asset may be'

# The texts and the music can be done without: refused, they are reported and the intro goes on.
folder_with optional $names
rm "$folder/scrolltext.txt" "$folder/scrolltext2.txt" "$folder/chip-huora.xm"
mkfifo "$folder/scrolltext.txt"
mkdir "$folder/scrolltext2.txt"
truncate -s $((64 * 1024 * 1024 + 1)) "$folder/chip-huora.xm"
expect_running "texts and music refused" \
    'copperline: cannot load "scrolltext.txt": a named pipe, not a regular file; going on without it' \
    'copperline: cannot load "scrolltext2.txt": a directory, not a file; going on without it' \
    'copperline: cannot load "chip-huora.xm": larger than the 64 MiB an asset may be; going on without it'
