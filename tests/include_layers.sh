#!/usr/bin/env bash
# include_layers.sh -- the folders' include graph: every #include "..." in the C++ folders reaches its
# own folder or one on a lower layer, and no folders include each other round a ring. Fails with the
# file and line of each include that goes up or sideways, and with the folders of each ring.
# usage: include_layers.sh SOURCE_DIR
set -u
root=${1:?usage: include_layers.sh SOURCE_DIR}
cd "$root" || exit 2

# The layers, lowest first. A folder includes its own headers and those of lower layers only, and
# folders on one layer include nothing of each other. A subfolder not named is its parent's.
layers=(
    "base"                      # display, pixels, surface copies, controls, random source, pacing
    "assets music web/sdl"      # archive, bitmaps, scene; playback; the page's SDL 1.2
    "effects"                   # the four layers and the glyph map
    "shell"                     # start, frame loop, stop, the intro's main
    "kit"                       # copperline-kit
    "capture web web/kit"       # the programs that drive the intro or the kit from outside
    "tools"                     # generators and the packer
    "tests"                     # the tests and their shared helpers (tests/support)
    "bench fuzz"                # which build on those helpers
)
declare -A rank
for i in "${!layers[@]}"; do
    for f in ${layers[$i]}; do rank[$f]=$i; done
done
top_folders=$(printf '%s\n' "${!rank[@]}" | cut -d/ -f1 | sort -u)

# Sets folder to the longest named folder that path (from the root) lies in, or "" for none.
find_folder() {
    folder=""
    local f
    for f in "${!rank[@]}"; do
        case $1 in "$f"/*) [ ${#f} -gt ${#folder} ] && folder=$f ;; esac
    done
}

failures=0
declare -A witness   # "FROM TO" -> the first file:line that includes TO's header from FROM
# shellcheck disable=SC2086   # the folder names are plain words
while IFS= read -r hit; do
    file=${hit%%:*} rest=${hit#*:}
    line=${rest%%:*}
    include=$(sed -E 's/^[^"]*"([^"]*)".*/\1/' <<<"${rest#*:}")
    # Where the compiler finds it: beside the file first, then from the root (-I .). Headers found in
    # neither (the system's, the build's generated ones) are no folder's.
    if [ -f "$(dirname "$file")/$include" ]; then
        target=$(dirname "$file")/$include
    elif [ -f "$include" ]; then
        target=$include
    else
        continue
    fi
    case $target in *..*) target=$(realpath -m --relative-to=. "$target") ;; esac
    find_folder "$file"
    from=$folder
    find_folder "$target"
    to=$folder
    if [ -z "$to" ]; then
        echo "$file:$line: includes $include, which lies in no folder of the layers above"
        failures=$((failures + 1))
        continue
    fi
    [ "$from" = "$to" ] && continue
    [ -n "${witness["$from $to"]+set}" ] || witness["$from $to"]="$file:$line"
    if [ "${rank[$to]}" -ge "${rank[$from]}" ]; then
        echo "$file:$line: $from (layer ${rank[$from]}) includes $include of $to (layer ${rank[$to]}):" \
            "a folder includes only lower layers"
        failures=$((failures + 1))
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.cpp' --include='*.h' \
    --exclude-dir=node_modules $top_folders)

# A ring of folders, as tsort finds it: each listed folder includes the next, the last the first.
ring=()
report_ring() {
    [ ${#ring[@]} -gt 0 ] || return
    local text=${ring[0]} i from to
    for i in "${!ring[@]}"; do
        from=${ring[$i]} to=${ring[$(((i + 1) % ${#ring[@]}))]}
        text+=" -> $to (${witness["$from $to"]:-?})"
    done
    echo "include ring between folders: $text"
    failures=$((failures + 1))
    ring=()
}
while IFS= read -r message; do
    case $message in
    *"input contains a loop"*) report_ring ;;
    "tsort: "*) ring+=("${message#tsort: }") ;;
    esac
done < <(for edge in "${!witness[@]}"; do echo "$edge"; done | sort | tsort 2>&1 >/dev/null)
report_ring

if [ "$failures" -gt 0 ]; then
    echo "include_layers: $failures fault(s); the layers are listed at the top of tests/include_layers.sh"
    exit 1
fi
echo "include_layers: ${#witness[@]} pairs of folders, every include downwards, no ring"
