#!/usr/bin/env bash
# set_up.sh -- the set-up as the README gives it: plain cmake builds optimised as make does, the
# install script's intro set asks for no web or test package and runs no npm, and make run on a new
# build folder prints the install script's line, CMake's "Built target" lines and the intro's own.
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

# The install script in a copy of its folders, where no package is installed and apt-get, sudo
# and npm only note what they were asked.
mkdir -p "$work/tree/tools" "$work/tree/web" "$work/bin"
cp "$source_dir/tools/install-deps.sh" "$work/tree/tools/"
cp "$source_dir/web/package-lock.json" "$work/tree/web/"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\n[ "$1" = install ] && echo "$@" >>"%s/apt"\nexit 0\n' "$work" >"$work/bin/apt-get"
printf '#!/bin/sh\necho "$@" >>"%s/npm"\n' "$work" >"$work/bin/npm"
chmod +x "$work/bin/"*
asked() { tr ' ' '\n' <"$work/apt" | grep -v -e '^-' -e '::' -e '^install$' | sort; }
for set in all intro capture; do
    rm -f "$work/apt" "$work/npm"
    PATH=$work/bin:$PATH bash "$work/tree/tools/install-deps.sh" $set >"$work/stdout" 2>"$work/stderr" ||
        fail "install-deps.sh $set failed"
    [ -s "$work/apt" ] || fail "install-deps.sh $set installed nothing where nothing is installed"
    asked >"$work/asked-$set"
    [ "$set" = all ] || [ ! -s "$work/npm" ] || fail "install-deps.sh $set ran npm: $(cat "$work/npm")"
done
# Each smaller set is part of the whole one, and asks for no web or test package; the capture's
# takes the intro's and what the capture writes its video and contact sheet with.
for set in intro capture; do
    extra=$(comm -13 "$work/asked-all" "$work/asked-$set")
    [ -z "$extra" ] || fail "install-deps.sh $set asks for what the whole set does not: $extra"
    [ "$(wc -l <"$work/asked-$set")" -lt "$(wc -l <"$work/asked-all")" ] || fail "install-deps.sh $set asks for the whole set"
    for web_or_test in emscripten chromium nodejs npm libgtest-dev valgrind; do
        grep -qx "$web_or_test" "$work/asked-$set" && fail "install-deps.sh $set asks for $web_or_test"
    done
done
missing=$(comm -23 "$work/asked-intro" "$work/asked-capture")
[ -z "$missing" ] || fail "install-deps.sh capture leaves out the intro's $missing"
for needed in ffmpeg imagemagick; do
    grep -qx "$needed" "$work/asked-capture" || fail "install-deps.sh capture does not ask for $needed"
done
grep -qx valgrind "$work/asked-all" || fail "install-deps.sh does not ask for valgrind, which bench/frame_instructions.sh runs"
rm -f "$work/npm"
PATH=$work/bin:$PATH bash "$work/tree/tools/install-deps.sh" >"$work/stdout" 2>"$work/stderr"
grep -q '^ci ' "$work/npm" 2>/dev/null || fail "install-deps.sh without a set did not install the web page's npm packages"
pass "install-deps.sh intro and capture ask apt for part of the whole set, no web or test package, and run no npm"

# make capture installs the capture's set alone (make -n: its commands, none run).
installs=$(cd "$source_dir" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -n capture BUILD="$work/build" |
    grep 'install-deps\.sh')
[ "$installs" = "tools/install-deps.sh capture" ] || fail "make capture runs the install script as: $installs"
pass "make capture runs the install script's capture set alone"

# make run into a new build folder, the intro asked for its version so that it needs no display.
(cd "$source_dir" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make run BUILD="$work/build" ARGS=--version) \
    >"$work/stdout" 2>"$work/stderr" || fail "make run failed: $(tail -n 5 "$work/stdout")"
others=$(grep -v -e '^install-deps: ' -e ' Built target [a-z_-]*$' -e "^copperline $version\$" "$work/stdout")
[ -z "$others" ] || fail "make run printed more than the README promises: $others"
[ "$(grep -c '^install-deps: ' "$work/stdout")" = 1 ] && grep -qx "copperline $version" "$work/stdout" ||
    fail "make run: $(cat "$work/stdout")"
pass "make run prints a line from the install script, the Built target lines and the intro's"
