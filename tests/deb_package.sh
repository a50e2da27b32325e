#!/usr/bin/env bash
# deb_package.sh -- builds the Debian package as make deb does, with its lintian check (no errors),
# unpacks it into a scratch root with dpkg -x and runs the programs installed there: --version, and
# a one-second capture on the dummy drivers, to MP4 when ffmpeg is at hand and to frames always; the
# kit builds an intro and, from the web page the package ships, a page.
# Usage: deb_package.sh OUT_DIR VERSION
set -u
out=$1
version=$2
root=$(cd "$(dirname "$0")/.." && pwd)
. "$(dirname "$0")/support/e2e.sh"   # work, fail, pass

command -v lintian >/dev/null || fail "lintian is not installed"
"$root/tools/build-deb.sh" "$out" >"$work/built" || { cat "$work/built"; fail "the package did not build or lintian found errors"; }
deb=$(head -n 1 "$work/built")
[ "$(basename "$deb")" = "copperline_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb" ] || fail "package named $deb"
pass "built $(basename "$deb")"

tail -n +2 "$work/built"
pass "lintian: no errors"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
dpkg-deb -f "$deb" Depends | grep -q libsdl || fail "Depends lacks SDL: $(dpkg-deb -f "$deb" Depends)"
[ "$(dpkg-deb -f "$deb" Recommends)" = ffmpeg ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
pass "the package's version, Depends and Recommends"

dpkg -x "$deb" "$work/root"
for f in usr/games/copperline usr/games/copperline-capture usr/games/copperline-kit usr/share/man/man6/copperline.6.gz \
         usr/share/man/man1/copperline-capture.1.gz usr/share/man/man1/copperline-kit.1.gz usr/share/applications/copperline.desktop \
         usr/share/xscreensaver/config/copperline.xml \
         usr/share/icons/hicolor/48x48/apps/copperline.png usr/share/icons/hicolor/128x128/apps/copperline.png \
         usr/share/icons/hicolor/256x256/apps/copperline.png usr/share/icons/hicolor/512x512/apps/copperline.png \
         usr/share/doc/copperline/README.md.gz usr/share/doc/copperline/copyright \
         usr/share/copperline/web/index.html usr/share/copperline/web/copperline.wasm usr/share/copperline/web/kit.wasm \
         usr/share/copperline/web/chiptune3.js usr/share/copperline/web/favicon.png; do
    [ -e "$work/root/$f" ] || fail "the package lacks /$f"
done
zcat "$work/root/usr/share/man/man6/copperline.6.gz" | grep -q "copperline $version" || fail "the man page lacks the version"
pass "the package holds the programs, man pages, desktop entry, icons, docs and the web page"

bin=$work/root/usr/games
[ "$("$bin/copperline" --version)" = "copperline $version" ] || fail "installed copperline --version"
[ "$("$bin/copperline-capture" --version)" = "copperline-capture $version" ] || fail "installed capture --version"
[ "$("$bin/copperline-kit" --version)" = "copperline-kit $version" ] || fail "installed kit --version"
pass "the installed programs say $version"

# The description names every kind of output, as the capture's own usage lists them.
description=$(dpkg-deb -f "$deb" Description)
kinds=$("$bin/copperline-capture" --help | sed -n 's/^usage: .*\[OUTPUT\(\.[a-z0-9|.]*\)\]$/\1/p' | tr '|.' '  ')
[ -n "$kinds" ] || fail "no output kinds in the capture's usage line"
for kind in $kinds PNG; do
    grep -qi "\b$kind\b" <<<"$description" || fail "the package description does not name $kind"
done
pass "the package description names every output:$(echo $kinds | tr 'a-z' 'A-Z' | sed 's/^/ /') and PNG frames"

export SDL_AUDIODRIVER=dummy
"$bin/copperline-capture" --frames-only --seconds 1 "$work/frames" 2>"$work/capture.log" || { cat "$work/capture.log"; fail "capture to frames"; }
frames=$(ls "$work/frames" | grep -c '^frame-.*\.png$')
[ "$frames" = 60 ] && [ -s "$work/frames/soundtrack.wav" ] || fail "one second gave $frames frames"
pass "installed capture: one second, 60 frames and the sound"

if command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null; then
    "$bin/copperline-capture" --seconds 1 "$work/one.mp4" 2>"$work/capture.log" || { cat "$work/capture.log"; fail "capture to MP4"; }
    length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/one.mp4")
    awk "BEGIN {exit !($length > 0.95 && $length < 1.1)}" || fail "the MP4 lasts $length s"
    pass "installed capture: a one-second MP4 ($length s)"
fi

# The packaged kit finds the packaged intro beside it in /usr/games and attaches to it.
(cd "$work" && "$bin/copperline-kit" new kit >/dev/null && "$bin/copperline-kit" build kit -o intro >/dev/null) ||
    fail "the installed kit cannot build the default sources"
cmp -s -n "$(stat -c %s "$bin/copperline")" "$bin/copperline" "$work/intro" || fail "the kit's intro is not the packaged copperline"
pass "installed kit: the default sources build an intro on the packaged copperline"

# The packaged kit writes a page from the web page the package ships in /usr/share/copperline/web.
(cd "$work" && "$bin/copperline-kit" build kit --web page >/dev/null) || fail "the installed kit cannot build a page"
# Every file of the page but its index.html and archive is the package's; the package's
# copperline.html (the built-in intro in one file) is no file of a page.
for f in $(ls "$work/root/usr/share/copperline/web"); do
    case "$f" in index.html | copperline.html) continue ;; esac
    cmp -s "$work/root/usr/share/copperline/web/$f" "$work/page/$f" || fail "the kit's page/$f is not the package's"
done
[ -s "$work/root/usr/share/copperline/web/copperline.html" ] || fail "the package ships no copperline.html"
[ -s "$work/page/intro.archive" ] && grep -q 'data-archive="intro.archive"' "$work/page/index.html" ||
    fail "the kit's page names no archive beside it"
pass "installed kit: the default sources build a page on the packaged web page"
