#!/bin/bash
# Benchmark of the folder tree under Wine: builds the tree over a My Documents
# of 2,500 to 40,000 folders (or the counts given) and clicks its top node,
# then clicks the top node of trees of the same sizes made in memory (wide,
# a deep chain, fan-out 8). One process per count.
#   bench/folder-tree.sh [COUNT...]
# The trees made in memory go to 25 times the largest count, where a click
# takes long enough to measure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BENCH_DIR:-$root/build-bench}
sizes=${*:-2500 5000 10000 20000 40000}
largest=$(printf '%s\n' $sizes | sort -n | tail -1)
shapes="$largest $((largest * 5)) $((largest * 25))"

"$root/scripts/setup-deps.sh"
cmake -S "$root/bench" -B "$build/wine" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" >/dev/null
cmake --build "$build/wine" -j"$(nproc)" --target foldertree_bench >/dev/null

# A My Documents of n folders, fan-out 8 as a user's folders might nest:
# folder i (from 0) lies in folder i/8 - 1, the first eight at the top.
make_folders() {
  local n=$1 dir=$2
  [ -f "$dir.done" ] && return
  rm -rf "$dir"
  mkdir -p "$dir"
  awk -v n="$n" -v dir="$dir" 'BEGIN {
    for (i = 0; i < n; i++) {
      p = (i < 8) ? dir : path[int(i / 8) - 1]
      path[i] = p "/資料" i
      print path[i]
    }
  }' | xargs -d '\n' mkdir
  touch "$dir.done"
}

prefix="$build/prefix"
"$root/tests/harness/prefix.sh" create "$prefix" "$build/drives" </dev/null >/dev/null 2>&1
trap '"$root/tests/harness/prefix.sh" stop "$prefix"' EXIT
run() {
  WINEPREFIX="$prefix" WINEDEBUG=-all xvfb-run -a env LC_ALL=ja_JP.UTF-8 \
    wine "$build/wine/bin/foldertree_bench.exe" "$@" </dev/null 2>&1 | grep -v '^X connection'
}

echo "Folder tree over My Documents (built twice, the second build measured):"
for n in $sizes; do
  make_folders "$n" "$build/folders/$n"
  run disk "$n" "Z:$(echo "$build/folders/$n" | tr / '\\')"
done
echo "A click checking the top node of trees made in memory:"
for n in $shapes; do run shapes "$n"; done
