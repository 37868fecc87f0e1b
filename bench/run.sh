#!/bin/bash
# Builds the mail tree benchmark natively and for Windows, and runs both for
# 1,000, 10,000 and 100,000 folders (or the counts given), one process per
# count so each process peak belongs to one count.
#   bench/run.sh [COUNT...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BENCH_DIR:-$root/build-bench}
sizes=${*:-1000 10000 100000}

"$root/scripts/setup-deps.sh"
cmake -S "$root/bench" -B "$build/native" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/native" -j"$(nproc)" >/dev/null
cmake -S "$root/bench" -B "$build/wine" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" >/dev/null
cmake --build "$build/wine" -j"$(nproc)" >/dev/null

echo "Native, reader from memory and tree model:"
for n in $sizes; do "$build/native/mailtree_bench" "$n"; done

echo "Wine, reader from the file on disk and tree-view control:"
prefix="$build/prefix"
"$root/tests/harness/prefix.sh" create "$prefix" "$build/drives" </dev/null >/dev/null 2>&1
trap '"$root/tests/harness/prefix.sh" stop "$prefix"' EXIT
for n in $sizes; do
  WINEPREFIX="$prefix" WINEDEBUG=-all xvfb-run -a env LC_ALL=ja_JP.UTF-8 wine "$build/wine/mailtree_bench.exe" "$n" </dev/null
done
