#!/usr/bin/env bash
# capture_speed.sh -- copperline-capture's speed for each kind of output on the 20-second showcase:
# frames a second and the ratio to real time, the median of REPS runs (default 3), on all cores and
# on two (taskset -c 0,1); then the default video's PSNR against the lossless frames. The machine's
# other load moves these figures: run it on a quiet machine, or read the medians with that in mind.
# Usage: bench/capture_speed.sh [BUILD_DIR]   (default build)
set -euo pipefail
build=${1:-build}
reps=${REPS:-3}
capture="$(cd "$build" && pwd)/copperline-capture"
script="$(cd "$(dirname "$0")/.." && pwd)/docs/showcase.script"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One run: prints "FPS RATIO" from the tool's summary line.
run_once() {
    local out
    out=$("$@" --seconds 20 --script "$script" 2>/dev/null | tail -1)
    sed -E 's/.* ([0-9.]+) fps, ([0-9.]+)x real time/\1 \2/' <<<"$out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# KIND LABEL ARGS...: the median frames a second and ratio of REPS runs.
measure() {
    local label=$1 prefix=$2
    shift 2
    local fps=() ratio=() line
    for _ in $(seq "$reps"); do
        rm -rf out.* frames
        line=$(run_once $prefix "$capture" "$@")
        fps+=("${line% *}")
        ratio+=("${line#* }")
    done
    printf '  %-28s %6.0f fps  %5.1fx real time\n' "$label" \
        "$(printf '%s\n' "${fps[@]}" | median)" "$(printf '%s\n' "${ratio[@]}" | median)"
}

kinds() {
    local prefix=$1
    measure "out.mp4 (default)" "$prefix" out.mp4
    measure "out.mp4 --scale 2" "$prefix" --scale 2 out.mp4
    measure "out.mp4 --lossless" "$prefix" --lossless out.mp4
    measure "out.mkv --lossless (FFV1)" "$prefix" --lossless out.mkv
    measure "out.webm" "$prefix" out.webm
    measure "out.gif" "$prefix" out.gif
    measure "--frames-only" "$prefix" --frames-only frames
}

echo "copperline-capture, 20 s of the showcase, median of $reps runs"
echo "all $(nproc) cores:"
kinds ""
if command -v taskset >/dev/null && [ "$(nproc)" -gt 2 ]; then
    echo "two cores (taskset -c 0,1):"
    kinds "taskset -c 0,1"
fi

"$capture" --quiet --seconds 20 --script "$script" out.mp4
"$capture" --quiet --seconds 20 --script "$script" --frames-only lossless
psnr=$(ffmpeg -hide_banner -i out.mp4 -framerate 60 -i lossless/frame-%06d.png \
    -lavfi "[0:v]format=rgb24[a];[1:v]format=rgb24[b];[a][b]psnr" -f null - 2>&1 |
    sed -nE 's/.*PSNR .* average:([0-9.]+).*/\1/p')
size=$(stat -c %s out.mp4)
echo "default out.mp4: PSNR ${psnr} dB against the lossless frames, $((size / 1024)) KiB for 20 s"
"$capture" --quiet --seconds 10 --script "$script" out.gif
echo "10 s GIF: $(( $(stat -c %s out.gif) / 1024 )) KiB"
