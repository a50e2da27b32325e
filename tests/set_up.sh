#!/usr/bin/env bash
# set_up.sh -- the set-up as the README gives it: plain cmake builds optimised as make does.
# Usage: set_up.sh SOURCE_DIR VERSION
set -u
source_dir=$1
version=$2
. "$(dirname "$0")/support/e2e.sh"

# A configure without a build type gets make's, optimised; one that names a type keeps it ("-": no
# argument).
while read -r name args want_type want_flag unwanted_flag; do
    dir=$work/cmake-$name
    [ "$args" = - ] && args=""
    cmake -S "$source_dir" -B "$dir" -DBUILD_TESTING=OFF $args >"$work/cmake.log" 2>&1 ||
        fail "cmake $args did not configure: $(tail -n 5 "$work/cmake.log")"
    type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$dir/CMakeCache.txt")
    flags=$(sed -n 's/^CXX_FLAGS = //p' "$dir/CMakeFiles/engine_code.dir/flags.make")
    [ "$type" = "$want_type" ] || fail "cmake $args: build type '$type', not $want_type"
    [[ " $flags " == *" $want_flag "* && " $flags " != *" $unwanted_flag "* ]] ||
        fail "cmake $args: the engine compiles with '$flags'"
done <<'EOF'
default - RelWithDebInfo -O2 -O0
debug -DCMAKE_BUILD_TYPE=Debug Debug -g -O2
EOF
pass "cmake alone builds optimised unless told otherwise"
