#!/usr/bin/env bash
# make_assets.sh BUILD_DIR OUT_DIR -- runs every asset generator built in BUILD_DIR, each writing
# its file into OUT_DIR: the eight assets of assets/data/. `make assets` points it at assets/data/;
# the round-trip test at a scratch folder, to compare with what is committed.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR OUT_DIR" >&2; exit 2; }
build=$1
out=$2
texts=$(cd "$(dirname "$0")" && pwd)/art/texts
art=$build/tools/art

"$art/art_big_font" "$out/fontti_perus.bmp"
"$art/art_mini_font" "$out/minifontti.bmp"
"$art/art_logo" "$out/logo.bmp"
"$art/art_copper" "$out/copper1.bmp"
"$art/art_bar" "$out/palkki.bmp"
"$art/art_text" big "$texts/big_scroller.txt" "$out/scrolltext.txt"
"$art/art_text" bar "$texts/bar_scroller.txt" "$out/scrolltext2.txt"
"$build/tools/compose/compose_music" "$out/chip-huora.xm"
