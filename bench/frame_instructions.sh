#!/usr/bin/env bash
# frame_instructions.sh -- instructions per frame and per layer under callgrind, at 16 and 32 bits.
# Instruction counts hold still while the machine is busy, where times do not; read them next to
# frame_bench's times, since the copies are bound by memory rather than by instructions.
# Usage: bench/frame_instructions.sh [BUILD_DIR]   (default build)
set -euo pipefail
build=${1:-build}
out=$(mktemp /tmp/copperline-callgrind.XXXXXX)
trap 'rm -f "$out"' EXIT

# Per frame: run_frame as its caller called it, and each function run_frame calls, averaged over the
# frames of the run.
per_frame() {
    callgrind_annotate --inclusive=yes --tree=caller "$1" 2>/dev/null | awk '
        /  < / { value = $1; gsub(",", "", value); calls = $0; sub(/.*\(/, "", calls); sub(/x\).*/, "", calls)
                 from_frame = $0 ~ /:run_frame\(\) \(/; next }
        /  \*  / && (from_frame || $0 ~ /:run_frame\(\)( \[.*)?$/) {
                 name = $0; sub(/ \[.*/, "", name); sub(/.*:/, "", name); sub(/\(.*/, "", name)
                 if (name == "run_frame") frames = calls
                 if (value != "") printf "%s %d\n", name, value / calls }
        { value = "" }'
}

declare -A count
names=()
for depth in 16 32; do
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='run_frame*' \
        "$build/bench/frame_bench" --benchmark_filter="^frame/$depth/" --benchmark_min_time=0.3 >/dev/null 2>&1
    while read -r name value; do
        [[ -v "count[$name/16]" || -v "count[$name/32]" ]] || names+=("$name")
        count[$name/$depth]=$value
    done < <(per_frame "$out")
done
printf '%-22s %12s %12s\n' "instructions/frame" "16 bits" "32 bits"
for name in "${names[@]}"; do
    printf '%-22s %12s %12s\n' "$name" "${count[$name/16]:--}" "${count[$name/32]:--}"
done
