#!/usr/bin/env bash
# run-tests.sh [STAGE...] -- make test. Stages, in this order: lint (eslint over web/, with prettier's
# layout, clang-format over every C++ source and header, and the README's and man pages' widths:
# three tests), plain (build/ and its ctest run),
# sanitized (the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer, build-asan/),
# fuzz (each libFuzzer target replays its corpus, then fuzzes for FUZZ_SECONDS, build-fuzz/, clang)
# and soak (a million frames). Without stages: all five, the soak running alongside the others since
# it takes longer than all of them together. The first stage that fails ends the run (and stops the
# soak). Every build and test line goes to one log file; the terminal gets a line per stage, the
# names of failing tests with their first failure lines, and a closing "tests: N passed, N failed" line.
# Settings from the environment (the Makefile passes its own): BUILD, ASAN_BUILD, FUZZ_BUILD, JOBS,
# SOAK_FRAMES, FUZZ_SECONDS.
set -u
cd "$(dirname "$0")/.."
build=${BUILD:-build}
asan_build=${ASAN_BUILD:-build-asan}
fuzz_build=${FUZZ_BUILD:-build-fuzz}
jobs=${JOBS:-$(nproc)}
soak_frames=${SOAK_FRAMES:-1000000}
fuzz_seconds=${FUZZ_SECONDS:-45}
stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=(lint plain sanitized fuzz soak)

mkdir -p "$build"
log=$build/test.log
: >"$log"
passed=0
failed=0
soak_pid=""

say() { echo "make test: $*"; }

# Appends a command's output to the log under a heading; its status is the command's.
logged() {
    printf '\n==== %s\n' "$*" >>"$log"
    "$@" >>"$log" 2>&1
}

# The last line is the plain count alone, as CI reads it.
finish() {
    say "the whole log: $log"
    echo "tests: $passed passed, $failed failed"
    [ "$failed" -eq 0 ] && [ "${1:-0}" -eq 0 ]
    exit $?
}

stop_soak() {
    [ -n "$soak_pid" ] || return 0
    kill "$soak_pid" 2>/dev/null
    wait "$soak_pid" 2>/dev/null
    soak_pid=""
    say "soak stopped"
}

# configure_and_build DIR TARGET CMAKE-ARGS...: configures DIR, then builds TARGET (all when empty).
configure_and_build() {
    local dir=$1 target=$2
    shift 2
    # The tests on, whatever make run left in the folder.
    logged cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "$@" &&
        logged cmake --build "$dir" -j "$jobs" ${target:+--target "$target"} -- --no-print-directory
}

# ctest_stage NAME DIR [CTEST-ARGS...]: runs ctest in DIR, adds its counts to the totals and names
# the tests that failed; the status is ctest's.
ctest_stage() {
    local name=$1 dir=$2
    shift 2
    local out status total failures
    out=$(mktemp)
    (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@") >"$out" 2>&1
    status=$?
    { printf '\n==== ctest in %s\n' "$dir"; cat "$out"; } >>"$log"
    total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$out" | tail -n 1)
    failures=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$out" | tail -n 1)
    [ -n "$total" ] || { total=1; failures=1; }   # no summary at all: ctest itself failed
    passed=$((passed + total - failures))
    failed=$((failed + failures))
    say "$name ($dir): $((total - failures)) passed, $failures failed"
    sed -n '/The following tests FAILED:/,$p' "$out" | grep -E '^\s+[0-9]+ - ' | sed 's/^\s*/  FAILED /'
    # Why, in a few lines, for a reader who has only the terminal (a CI page).
    grep -E '^FAIL: |: Failure$|runtime error: |==[0-9]+==ERROR: ' "$out" | head -n 12 | sed 's/^/    /'
    rm -f "$out"
    return $status
}

build_failed() {
    failed=$((failed + 1))
    say "$1: the build failed; its end:"
    tail -n 15 "$log" | sed 's/^/  /'
    stop_soak
    finish 1
}

# lint_check NAME COMMAND...: one lint test. COMMAND prints each finding as FILE:LINE:... and fails
# when there is one; the terminal gets the first few findings.
lint_check() {
    local name=$1 out status
    shift
    out=$(mktemp)
    "$@" >"$out" 2>&1
    status=$?
    { printf '\n==== %s\n' "$name"; cat "$out"; } >>"$log"
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "  FAILED $name"
        if grep -qE '^[^ :]+:[0-9]+:' "$out"; then
            # prettier's findings are whole diffs: on the terminal its rule alone.
            grep -E '^[^ :]+:[0-9]+:' "$out" | head -n 8 | sed -e "s|^$PWD/||" \
                -e "s|^\([^ ]*\) .*\[Error/prettier/prettier\]\$|\1 not in prettier's layout (cd web \&\& npm run format)|" \
                -e 's/^/    /'
        else
            tail -n 5 "$out" | sed 's/^/    /'   # no finding: the tool itself failed
        fi
    fi
    rm -f "$out"
    return $status
}

# eslint finds its configuration in the folder it starts in.
eslint_web() { (cd web && node_modules/.bin/eslint -f unix .); }

# Every C++ file of the tree, committed or new, less those deleted from the work tree; outside a git
# tree, git's failure is the test's.
clang_format_tree() (
    set -o pipefail
    git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' |
        while IFS= read -r -d '' f; do if [ -f "$f" ]; then printf '%s\0' "$f"; fi; done |
        xargs -0 -r clang-format --dry-run -Werror
)

# The README stays a newcomer's page, and it and the man pages' sources wrap at 100 columns: each
# line too long, and a README past its length, as FILE:LINE.
readme_lines=250
document_widths() {
    awk -v most="$readme_lines" '
        length > 100 { printf "%s:%d: %d columns, at most 100\n", FILENAME, FNR, length; bad = 1 }
        FILENAME == "README.md" && FNR == most + 1 { printf "README.md:%d: past %d lines, a newcomer'"'"'s page\n", FNR, most; bad = 1 }
        END { exit bad }' README.md dist/*.in
}

stage_lint() {
    say "lint: eslint over web/ (prettier's layout within it), clang-format over the C++ files, the documents' widths"
    local before=$failed
    lint_check "eslint (web/)" eslint_web
    lint_check clang-format clang_format_tree
    lint_check "document widths" document_widths
    say "lint: $((3 - (failed - before))) passed, $((failed - before)) failed"
    [ "$failed" -eq "$before" ]
}

stage_plain() {
    say "plain build and tests in $build/"
    configure_and_build "$build" "" || build_failed plain
    [ "$soak_wanted" = 1 ] && start_soak
    ctest_stage plain "$build"
}

# A sanitizer report ends its test with a failure. Leak checks are off for the ctest run: libX11
# under SDL reports allocations it never frees, and the scene's surfaces by design live until exit.
# The package test builds its own programs with Debian's flags, so the plain stage's run is enough.
stage_sanitized() {
    say "sanitized build and tests in $asan_build/"
    configure_and_build "$asan_build" "" -DCOPPERLINE_SANITIZE=ON || build_failed sanitized
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest_stage sanitized "$asan_build" -LE deb
}

stage_fuzz() {
    say "fuzz targets in $fuzz_build/, $fuzz_seconds s each"
    CC=clang CXX=clang++ configure_and_build "$fuzz_build" fuzzers -DCOPPERLINE_FUZZ=ON \
        -DFUZZ_SECONDS="$fuzz_seconds" || build_failed fuzz
    ctest_stage fuzz "$fuzz_build" -L fuzz
}

start_soak() {
    "$build/tests/soak/soak" "$soak_frames" >"$build/soak.log" 2>&1 &
    soak_pid=$!
}

wait_soak() {
    say "waiting for the soak ($soak_frames frames)"
    wait "$soak_pid"
    local status=$?
    soak_pid=""
    { printf '\n==== soak\n'; cat "$build/soak.log"; } >>"$log"
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
        say "soak: passed ($(tail -n 1 "$build/soak.log"))"
    else
        failed=$((failed + 1))
        say "soak: FAILED"
        tail -n 5 "$build/soak.log" | sed 's/^/  /'
    fi
}

soak_wanted=0
for stage in "${stages[@]}"; do
    case $stage in
    lint | plain | sanitized | fuzz) ;;
    soak) soak_wanted=1 ;;
    *) echo "usage: $0 [lint] [plain] [sanitized] [fuzz] [soak]" >&2; exit 2 ;;
    esac
done

# The soak needs the plain build: it starts as soon as that is built (without the plain stage, it
# builds just the soak).
for stage in "${stages[@]}"; do
    [ "$stage" = soak ] && continue
    "stage_$stage" || { stop_soak; finish 1; }
done
if [ "$soak_wanted" = 1 ]; then
    if [ -z "$soak_pid" ]; then
        configure_and_build "$build" soak || build_failed soak
        start_soak
    fi
    wait_soak
fi
finish 0
