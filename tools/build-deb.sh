#!/usr/bin/env bash
# build-deb.sh OUT_DIR -- builds copperline_VERSION_ARCH.deb with dpkg-buildpackage from a copy of
# the source tree in OUT_DIR, so the tree itself stays clean and the results land in OUT_DIR.
# VERSION is the CMake project version; debian/changelog is written from it into the copy, so the
# version stays in one place. Prints the package's path and lintian's findings; fails on a build
# failure (showing the end of its log) or on a lintian error.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUT_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
version=$(sed -n 's/^project(copperline VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "build-deb: no project version in CMakeLists.txt" >&2; exit 1; }
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
source="$out/copperline-$version"
log="$out/dpkg-buildpackage.log"
player=web/node_modules/chiptune3   # the web page's music player, npm's
[ -f "$root/$player/chiptune3.js" ] ||
    { echo "build-deb: $player is missing; make deb's deps (or cd web && npm ci) put it there" >&2; exit 1; }

rm -rf "$source" "$out"/copperline_"$version"_*
mkdir -p "$source"
# The files git knows (tracked or new, not ignored); a tree without git is copied without its builds.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 -r tar -cf - --no-recursion --ignore-failed-read) |
        tar -xf - -C "$source"
else
    tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$source"
fi

# The web page's music player is npm's (web/node_modules, ignored by git): copied as the page's
# build takes it, so that the package build fetches nothing.
mkdir -p "$source/$player" && cp -R "$root/$player/." "$source/$player/"

cat >"$source/debian/changelog" <<EOF
copperline ($version) unstable; urgency=medium

  * Release $version.

 -- copperline developers <copperline@example.org>  $(date -R -d "@${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}")
EOF

if ! (cd "$source" && dpkg-buildpackage -us -uc -b -j"${JOBS:-$(nproc)}") >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "build-deb: dpkg-buildpackage failed; the whole log is $log" >&2
    exit 1
fi
rm -rf "$source"
deb="$out/copperline_${version}_${arch}.deb"
echo "$deb"
if command -v lintian >/dev/null; then
    # lintian warns on stderr when run as root; its findings go to stdout.
    status=0
    lintian --fail-on error "$deb" 2>/dev/null >"$out/lintian.log" || status=$?
    if [ -s "$out/lintian.log" ]; then sed 's/^/lintian: /' "$out/lintian.log"; else echo "lintian: no errors, no warnings"; fi
    exit $status
fi
echo "lintian: not installed, the package is not checked"
