#!/usr/bin/env bash
# run_fuzzer.sh -- one fuzz target through ctest.
#   replay FUZZER CORPUS WORK [OPTIONS...]  runs every committed input once
#   fuzz   FUZZER CORPUS WORK [OPTIONS...]  fuzzes from the committed inputs and the ones it found before
# New inputs go to WORK/corpus, never into the committed corpus; a failing input is kept in
# WORK/artifacts-MODE (emptied at each start) and printed with the command that replays it.
set -u
# Absolute paths: the targets that read files change into a scratch folder before the corpus is read.
mode=$1 fuzzer=$(realpath "$2") corpus=$(realpath "$3") work=$(realpath -m "$4")
shift 4
artifacts=$work/artifacts-$mode
rm -rf "$artifacts"
mkdir -p "$work/corpus" "$artifacts"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

if [ "$mode" = replay ]; then
    "$fuzzer" "$@" -runs=0 -artifact_prefix="$artifacts/" "$corpus"
else
    "$fuzzer" "$@" -print_final_stats=1 -artifact_prefix="$artifacts/" "$work/corpus" "$corpus"
fi
status=$?
if [ "$status" != 0 ]; then
    for found in "$artifacts"/*; do
        [ -e "$found" ] || continue
        echo "failing input: $found (replay: $fuzzer $found; keep it in $corpus once fixed)"
    done
fi
exit "$status"
