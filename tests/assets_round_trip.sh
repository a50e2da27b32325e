#!/usr/bin/env bash
# assets_round_trip.sh BUILD_DIR SOURCE_DIR NAME... -- the generators, run into a scratch folder,
# write exactly the named assets, each byte for byte the file committed in assets/data/.
set -euo pipefail
build=$1
source=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$source/tools/make_assets.sh" "$build" "$scratch"
status=0
for name in "$@"; do
  if ! cmp "$scratch/$name" "$source/assets/data/$name"; then
    echo "assets_round_trip: $name is not what its generator writes (run make assets)" >&2
    status=1
  fi
done
written=$(ls "$scratch" | sort | tr '\n' ' ')
expected=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
if [ "$written" != "$expected" ]; then
  echo "assets_round_trip: the generators wrote [$written], the archive packs [$expected]" >&2
  status=1
fi
exit $status
