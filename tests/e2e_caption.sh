#!/usr/bin/env bash
# e2e_caption.sh -- a kit intro's title is its window's caption under Xvfb; the built-in intro's
# window has none of it. The kit is the copperline-kit beside the intro.
set -u
exe=$1
kit="$(dirname "$exe")/copperline-kit"
. "$(dirname "$0")/support/e2e.sh"

title='Mein Intro ☃ "zwei"'
"$kit" new "$work/kit" >/dev/null || fail "copperline-kit new failed"
printf 'title = "Mein Intro \\u2603 \\"zwei\\""\n' >"$work/kit/settings.toml"
"$kit" build "$work/kit" -o "$work/copperline-titled" >/dev/null 2>"$work/stderr" || fail "the kit intro was not built"

start_xvfb 24
caption() { xprop -id "$win" _NET_WM_NAME WM_NAME 2>/dev/null; }

built_in=$exe
exe="$work/copperline-titled"
start_intro 0
sleep 0.3
names=$(caption)
kill -TERM "$pid"
wait_exit 10000
grep -qF "_NET_WM_NAME(UTF8_STRING) = \"${title//\"/\\\"}\"" <<<"$names" || fail "the caption is not the title: $names"
pass "the kit intro's window is named \"$title\""

exe=$built_in
start_intro 0
sleep 0.3
names=$(caption)
kill -TERM "$pid"
wait_exit 10000
grep -qF "Mein Intro" <<<"$names" && fail "the built-in intro took a kit's caption: $names"
pass "the built-in intro's window carries no title: $(tr '\n' ' ' <<<"$names")"
