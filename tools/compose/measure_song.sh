#!/usr/bin/env bash
# measure_song.sh MODULE.xm [SPECTROGRAM.png] -- renders the module as the intro plays it (render_song,
# over the intro's own loader) and prints the figures the song is held to: its length, integrated
# loudness and true peak (ffmpeg's EBU R128 meter), the side signal's level against the mid's, the
# loudest and quietest 2-second RMS windows after the first 8 s and the range between them, peak,
# DC offset, the join at the loop point and the loaders' word. With a second argument it also writes
# a spectrogram of one pass. RENDER_SONG names the renderer (default: build/'s).
set -euo pipefail
xm=$1
render_song=${RENDER_SONG:-$(cd "$(dirname "$0")/../.." && pwd)/build/tools/compose/render_song}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$render_song" "$xm" "$work/once.wav"
"$render_song" "$xm" "$work/twice.wav" 2

# One figure of sox's stats for both channels together: figure NAME FILE [EFFECT...]
figure() {
  local name=$1 file=$2
  shift 2
  sox "$file" -n "$@" stats 2>&1 | awk -v name="$name" 'index($0, name) == 1 { print $(NF - 2) }'
}

length=$(soxi -D "$work/once.wav")
# The meter's summary: "I: -13.0 LUFS" and, under "True peak:", "Peak: -1.5 dBFS".
meter=$(ffmpeg -hide_banner -nostats -i "$work/once.wav" -af ebur128=peak=true -f null - 2>&1 |
  sed -n '/Summary:/,$p')
loudness=$(awk '$1 == "I:" { print $2 }' <<<"$meter")
true_peak=$(awk '$1 == "Peak:" { print $2 }' <<<"$meter")
# Mid (L + R) / 2 and side (L - R) / 2, each one channel, so stats prints a single column.
mono_level() { sox "$work/once.wav" -n remix "$1" stats 2>&1 | awk '/^RMS lev dB/ { print $NF }'; }
mid=$(mono_level 1v0.5,2v0.5)
side=$(mono_level 1v0.5,2v-0.5)
loudest=-999 quietest=999 loud_at=0 quiet_at=0
for at in $(seq 8 1 "$(awk -v l="$length" 'BEGIN { print int(l) - 2 }')"); do
  level=$(figure "RMS lev dB" "$work/once.wav" trim "$at" 2)
  if awk -v a="$level" -v b="$loudest" 'BEGIN { exit !(a > b) }'; then loudest=$level loud_at=$at; fi
  if awk -v a="$level" -v b="$quietest" 'BEGIN { exit !(a < b) }'; then quietest=$level quiet_at=$at; fi
done

# The loop point of the double render lies one pass in. The largest step from one sample to the
# next within 50 ms either side of it, and the step across the join itself: a click would make the
# join the largest step by far.
seam=$(sox "$work/twice.wav" -t dat - trim "$(awk -v l="$length" 'BEGIN { print l - 0.05 }')" 0.1 |
  awk -v join=2205 '!/^;/ { n++; if (n > 1) { for (c = 2; c <= 3; c++) { d = $c - prev[c]; if (d < 0) d = -d;
         if (d > most) most = d; if (n == join + 1 && d > at_join) at_join = d } }
         prev[2] = $2; prev[3] = $3 }
       END { printf "step across the join %.4f, largest step within 50 ms %.4f (full scale 2)", at_join, most }')
before=$(figure "RMS lev dB" "$work/twice.wav" trim "$(awk -v l="$length" 'BEGIN { print l - 0.05 }')" 0.05)
after=$(figure "RMS lev dB" "$work/twice.wav" trim "$length" 0.05)

printf 'length           %.2f s\n' "$length"
printf 'loudness         %s LUFS integrated\n' "$loudness"
printf 'true peak        %s dBTP\n' "$true_peak"
printf 'side to mid      %.2f dB (side %s dB, mid %s dB RMS)\n' "$(awk -v s="$side" -v m="$mid" 'BEGIN { print s - m }')" "$side" "$mid"
printf 'loudest 2 s      %s dB RMS at %d s\n' "$loudest" "$loud_at"
printf 'quietest 2 s     %s dB RMS at %d s\n' "$quietest" "$quiet_at"
printf 'level range      %.2f dB\n' "$(awk -v a="$loudest" -v b="$quietest" 'BEGIN { print a - b }')"
printf 'peak             %s dBFS\n' "$(figure "Pk lev dB" "$work/once.wav")"
printf 'DC offset        %s\n' "$(figure "DC offset" "$work/once.wav")"
printf 'loop join        last 50 ms %s dB, first 50 ms after %s dB; %s\n' "$before" "$after" "$seam"
printf 'size             %d bytes\n' "$(stat -c %s "$xm")"
printf 'openmpt123       %s\n' "$(openmpt123 --info "$xm" 2>&1 | grep -ci 'warning' || true) warnings"
printf 'xmp              %s\n' "$(xmp --load-only "$xm" 2>&1 | grep -ciE 'warning|error' || true) warnings"
if [ $# -ge 2 ]; then
  sox "$work/once.wav" -n remix - spectrogram -x 1600 -y 513 -t "$(basename "$xm")" -o "$2"
fi
