#!/usr/bin/env bash
# song_levels.sh RENDER_SONG MODULE.xm -- the committed song measured as the intro plays it
# (tools/compose/measure_song.sh) and held to the genre's levels: integrated loudness -14 to -11
# LUFS, true peak at most -1 dBTP, the side signal no more than 10 dB under the mid, and a 2-second
# level range of 8 to 12 dB after the first 8 s (the breakdown quieter than the full band, not stopped).
set -euo pipefail
render_song=$1
module=$2
figures=$(RENDER_SONG=$render_song "$(dirname "$0")/../tools/compose/measure_song.sh" "$module")
echo "$figures"

# within LABEL LOW HIGH: the first number after LABEL lies in [LOW, HIGH].
status=0
within() {
  local value
  value=$(awk -v label="$1" 'index($0, label) == 1 { sub(label, ""); print $1; exit }' <<<"$figures")
  if [ -z "$value" ] || ! awk -v v="$value" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v + 0 == v && v >= lo && v <= hi) }'; then
    echo "song_levels: $1 is '${value}', wanted $2 to $3" >&2
    status=1
  fi
}
within "loudness" -14 -11
within "true peak" -99 -1
within "side to mid" -10 0
within "level range" 8 12
exit $status
