#!/bin/bash
# How the setup wizard answers while its usage analysis measures a My
# Documents of COUNT files (default 100000, a hundred to a folder), under Wine
# on a virtual screen: the longest time its window did not answer from the
# press of Next until the analysis chose a page, the status texts on the way,
# and how soon キャンセル ends it while My Documents is being measured.
#   bench/wizard-analysis.sh [COUNT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BENCH_DIR:-$root/build-bench}
count=${1:-100000}

"$root/scripts/setup-deps.sh"
cmake -S "$root/bench" -B "$build/wine" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" >/dev/null
cmake --build "$build/wine" -j"$(nproc)" --target wizard_bench >/dev/null

# The files: 1 KB each (sparse, so making them is quick), a hundred to a folder.
docs="$build/mydocs/$count"
if [ ! -f "$docs.done" ]; then
  rm -rf "$docs"
  mkdir -p "$docs"
  awk -v n="$count" -v dir="$docs" 'BEGIN { for (f = 0; f < (n + 99) / 100; f++) print dir "/資料" f }' |
    xargs -d '\n' mkdir -p
  awk -v n="$count" -v dir="$docs" 'BEGIN { for (i = 0; i < n; i++) print dir "/資料" int(i / 100) "/文書" i ".txt" }' |
    xargs -d '\n' truncate -s 1024
  touch "$docs.done"
fi

prefix="$build/prefix"
"$root/tests/harness/prefix.sh" create "$prefix" "$build/drives" </dev/null >/dev/null 2>&1
trap '"$root/tests/harness/prefix.sh" stop "$prefix"' EXIT
WINEPREFIX="$prefix" WINEDEBUG=-all xvfb-run -a -s "-screen 0 1280x1024x24" env LC_ALL=ja_JP.UTF-8 \
  wine "$build/wine/bin/wizard_bench.exe" "Z:$(echo "$docs" | tr / '\\')" \
  "Z:$(echo "$build/wine/bin" | tr / '\\')" </dev/null 2>&1 | grep --line-buffered -v '^X connection'
