#!/usr/bin/env bash
# measure_song.sh MODULE.xm [SPECTROGRAM.png] -- renders the module with openmpt123 at 44,100 Hz
# and prints the figures the song is held to: its length, the loudest and quietest 2-second RMS
# windows after the first 8 s, peak, DC offset, the join at the loop point and the loaders' word.
# With a second argument it also writes a spectrogram of one pass.
set -euo pipefail
xm=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render() { openmpt123 --batch --quiet --samplerate 44100 --no-float --force "$@"; }
render -o "$work/once.wav" "$xm" >/dev/null
render --repeat 1 -o "$work/twice.wav" "$xm" >/dev/null

# One figure of sox's stats for both channels together: figure NAME FILE [EFFECT...]
figure() {
  local name=$1 file=$2
  shift 2
  sox "$file" -n "$@" stats 2>&1 | awk -v name="$name" 'index($0, name) == 1 { print $(NF - 2) }'
}

length=$(soxi -D "$work/once.wav")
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
printf 'loudest 2 s      %s dB RMS at %d s\n' "$loudest" "$loud_at"
printf 'quietest 2 s     %s dB RMS at %d s\n' "$quietest" "$quiet_at"
printf 'difference       %.2f dB\n' "$(awk -v a="$loudest" -v b="$quietest" 'BEGIN { print a - b }')"
printf 'peak             %s dBFS\n' "$(figure "Pk lev dB" "$work/once.wav")"
printf 'DC offset        %s\n' "$(figure "DC offset" "$work/once.wav")"
printf 'loop join        last 50 ms %s dB, first 50 ms after %s dB; %s\n' "$before" "$after" "$seam"
printf 'size             %d bytes\n' "$(stat -c %s "$xm")"
printf 'openmpt123       %s\n' "$(openmpt123 --info "$xm" 2>&1 | grep -ci 'warning' || true) warnings"
printf 'xmp              %s\n' "$(xmp --load-only "$xm" 2>&1 | grep -ciE 'warning|error' || true) warnings"
if [ $# -ge 2 ]; then
  sox "$work/once.wav" -n remix - spectrogram -x 1600 -y 513 -t "$(basename "$xm")" -o "$2"
fi
