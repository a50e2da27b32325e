#!/usr/bin/env bash
# install-deps.sh [intro|capture|all] -- checks the Debian packages copperline needs and installs the
# missing ones. "intro" (make run): only what configuring without the tests and building the intro
# take. "capture" (make capture): the intro's, ffmpeg for the video and imagemagick's montage for the
# contact sheet. "all", the default: everything the builds, the tests and their lint, the benchmarks,
# the package and the web page take, and the web page's npm packages.
set -euo pipefail

intro_packages=(
  g++ make cmake pkg-config
  libsdl1.2-dev libx11-dev libopenmpt-dev zlib1g-dev libdeflate-dev libasound2-dev libpng-dev libtomlplusplus-dev
)
capture_packages=(ffmpeg imagemagick)
other_packages=(
  libsdl1.2-compat
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  clang libclang-rt-14-dev clang-format
  xvfb xauth xdotool x11-utils xscreensaver
  debhelper lintian
  libxmp-dev openmpt123 sox xmp
  emscripten chromium python3 nodejs
)
case ${1:-all} in
  intro) packages=("${intro_packages[@]}") ;;
  capture) packages=("${intro_packages[@]}" "${capture_packages[@]}") ;;
  all) packages=("${intro_packages[@]}" "${capture_packages[@]}" "${other_packages[@]}") ;;
  *) echo "usage: $0 [intro|capture|all]" >&2; exit 2 ;;
esac
# Only the whole set takes the web page's npm packages.
web_too=false
[ "${1:-all}" = all ] && web_too=true

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# A nodejs from elsewhere brings its own npm, which Debian's npm package would conflict with.
$web_too && ! command -v npm >/dev/null && missing+=(npm)

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
else
  # apt's own output goes to a log; the terminal gets one line, or the log's end when apt fails.
  log=$(cd "$(dirname "$0")/.." && pwd)/build/install-deps.log
  mkdir -p "$(dirname "$log")"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if { $sudo apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
     } >"$log" 2>&1; then
    echo "install-deps: installed ${missing[*]} (apt's output: $log)"
  else
    tail -n 20 "$log" >&2
    echo "install-deps: apt-get could not install ${missing[*]}; its whole output is in $log" >&2
    exit 1
  fi
fi

# The web page's music player, the browser tests' driver and the lint of the page's code, as pinned
# in web/package-lock.json.
$web_too || exit 0
web="$(dirname "$0")/../web"
if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  echo "install-deps: npm ci in web/ (web/package-lock.json)"
fi
