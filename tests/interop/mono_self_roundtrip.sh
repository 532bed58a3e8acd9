#!/bin/sh
# The peer checks itself without our C++ code: every file it writes must read back to the
# JSON it wrote beside it, byte for byte, and a file that is no save must be refused.
# Usage: mono_self_roundtrip.sh MONO PROGRAM
set -eu
mono=$1
program=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$mono" "$program" write-cases "$dir"
for dat in "$dir"/*.dat; do
  "$mono" "$program" read "$dat" > "$dir/read.out"
  if ! cmp -s "$dir/read.out" "${dat%.dat}.json"; then
    echo "reading $(basename "$dat") does not give the JSON written with it" >&2
    exit 1
  fi
done

if "$mono" "$program" read "$dir/prefs.json" > /dev/null 2>&1; then
  echo "a JSON file was accepted as a save" >&2
  exit 1
fi

"$mono" "$program" bench "$dir/first_start.dat" 3 | grep -Eqx 'median_us=[0-9]+(\.[0-9]+)?'
