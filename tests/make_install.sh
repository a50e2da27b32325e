#!/usr/bin/env bash
# make_install.sh -- make install as the README gives it, from this build folder into a scratch
# root: the files land under the prefix, the programs stripped (no symbol table, no debug
# information), and they still run.
# Usage: make_install.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
root=$(cd "$(dirname "$0")/.." && pwd)
. "$(dirname "$0")/support/e2e.sh"   # work, fail, pass

env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$root" --no-print-directory install BUILD="$build" PREFIX=/usr/local DESTDIR="$work/root" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "make install failed"; }
prefix=$work/root/usr/local
for f in bin/copperline bin/copperline-capture bin/copperline-kit share/man/man6/copperline.6 \
         share/man/man1/copperline-capture.1 share/man/man1/copperline-kit.1 \
         share/applications/copperline.desktop share/xscreensaver/config/copperline.xml share/icons/hicolor/48x48/apps/copperline.png \
         share/doc/copperline/README.md share/doc/copperline/LICENSE; do
    [ -e "$prefix/$f" ] || fail "make install left out $f"
done
pass "make install puts the programs, man pages, desktop entry, icons and docs under the prefix"

for program in copperline copperline-capture copperline-kit; do
    sections=$(readelf -S --wide "$prefix/bin/$program") || fail "readelf cannot read $program"
    grep -qE ' \.(symtab|debug_[a-z]+) ' <<<"$sections" && fail "the installed $program is not stripped"
    [ "$("$prefix/bin/$program" --version)" = "$program $version" ] || fail "the installed $program does not run"
done
pass "the installed programs are stripped and run"

# The installed kit builds from the installed intro beside it, in a folder of its own.
(cd "$work" && "$prefix/bin/copperline-kit" new kit >/dev/null && "$prefix/bin/copperline-kit" build kit -o intro >/dev/null) ||
    fail "the installed kit cannot build the default sources"
[ "$(cmp -n "$(stat -c %s "$prefix/bin/copperline")" "$prefix/bin/copperline" "$work/intro" && echo same)" = same ] ||
    fail "the installed kit's intro does not start with the installed copperline"
pass "the installed kit builds an intro on the installed copperline"
