#!/usr/bin/env bash
# run.sh -- starts the intro, or says in one line why it cannot show a window here.
exe=$1; shift
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  echo "copperline: no display available (DISPLAY is unset or unreachable); run it from a desktop session or under Xvfb, or render it to a video with make capture" >&2
  exit 1
fi
exec "$exe" "$@"
