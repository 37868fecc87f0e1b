#!/bin/bash
# Restore throughput: the restore wizard brings back a My Documents of
# 20,000 files in 1,000 folders (1 GB) from the backup disk, side by side in
# one run with native "cp -a" of the same tree and with the floor program
# (bench/TransferFloor.cpp "tree": a listing and CopyFileW per file, nothing
# else, under the same Wine), in a scratch Wine prefix of its own:
#
#   bench/restore-throughput.sh [RUNS]     (default 3; a run takes about 5 minutes)
#
# The three take turns, run by run, each into an emptied folder of the same
# disk (synced before each, not timed: all three leave their bytes in the
# page cache). The wizard is timed from its "はい" until 終了しました。, which
# includes its fixed pauses (1.2 s: 500 ms before the run, 500 ms before the
# item, 200 ms after it); the longest pause of its window meanwhile is
# printed too. Prints medians, the ratios and the load average.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-3}
source "$root/bench/timing.sh"

if [ -z "${DISPLAY:-}" ]; then
  "$root/scripts/setup-deps.sh" >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
[ -f "$build/CMakeCache.txt" ] || "$root/scripts/build.sh" >/dev/null
cmake --build "$build" -j2 --target OpeningBench >/dev/null

bench=$build/bench/restore
disk=$bench/disk
backup=$disk/karumoa/openbench/DR/MyDoc
if [ ! -f "$bench/tree.done" ]; then
  echo "Making the backup: 20,000 files in 1,000 folders, 1 GB ..."
  rm -rf "$disk"
  python3 - "$backup" <<'PY'
import os, sys
top, stamp = sys.argv[1], 1051776000  # 2003-05-01, an even second
size = (1 << 30) // 20000
block = os.urandom(size + 4096)
for d in range(1000):
    folder = os.path.join(top, f"資料{d:04d}")
    os.makedirs(folder)
    for f in range(20):
        path = os.path.join(folder, f"文書{f:02d}.doc")
        start = (d * 20 + f) % 4096
        with open(path, "wb") as out:
            out.write(block[start:start + size])
        os.utime(path, (stamp, stamp))
PY
  touch "$bench/tree.done"
fi

prefix=$bench/prefix
drives=$bench/drives
"$root/tests/harness/prefix.sh" create "$prefix" "$drives" </dev/null >/dev/null 2>&1
trap '"$root/tests/harness/prefix.sh" stop "$prefix" "$drives" </dev/null >/dev/null 2>&1' EXIT
# No wait for a window manager that Xvfb does not have (see bench/large-user.sh).
WINEPREFIX=$prefix WINEDEBUG=-all env LC_ALL=ja_JP.UTF-8 \
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
export WINEPREFIX=$prefix WINEDEBUG=-all KARUMOA_BIN=$build/bin KARUMOA_TEST_DRIVES=$drives
export KARUMOA_TEST_OUTPUT=$bench/output
export WINEPATH="Z:${KARUMOA_BIN//\//\\}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
mkdir -p "$KARUMOA_TEST_OUTPUT"
jwine() { env LC_ALL=ja_JP.UTF-8 wine "$@" </dev/null; }
x86_64-w64-mingw32-g++-posix -O2 -municode -static -s -o "$bench/TransferFloor.exe" "$root/bench/TransferFloor.cpp"

# The restored tree lands on E:, the same host disk as the backup.
target=$drives/e/restored
windows() { echo "Z:${1//\//\\}"; }
fresh() { rm -rf "$target" && sync; }
same_tree() { diff -rq "$backup" "$target" >/dev/null || { echo "the $1 copy differs" >&2; exit 1; }; }

declare -A lists
echo "Restore of 20,000 files / 1 GB, $runs runs each in turns:"
for ((i = 0; i < runs; i++)); do
  order="wizard floor cp"
  ((i % 2)) && order="cp floor wizard"
  for tool in $order; do
    fresh
    case $tool in
    wizard)
      line=$(jwine "$build/tests/bin/OpeningBench.exe" restore-run 'E:\restored' "$(windows "$disk")")
      echo "  $line"
      lists[wizard]+=" $(sed -n 's/^restore by the wizard: \([0-9.]*\) s.*/\1/p' <<<"$line")"
      lists[pause]+=" $(sed -n 's/.*longest pause \([0-9]*\) ms.*/\1/p' <<<"$line")"
      ;;
    floor) lists[floor]+=" $(seconds jwine "$bench/TransferFloor.exe" tree "$(windows "$backup")" 'E:\restored')" ;;
    cp) lists[cp]+=" $(seconds cp -a "$backup" "$target")" ;;
    esac
    same_tree $tool
  done
  echo "  run $((i + 1)) (load $(cut -d' ' -f1-3 /proc/loadavg)):${lists[wizard]##* } s wizard,${lists[floor]##* } s floor,${lists[cp]##* } s cp -a"
done
fresh
wizard=$(median ${lists[wizard]})
tool=$(awk -v a="$wizard" 'BEGIN { printf "%.3f", a - 1.2 }')
floor=$(median ${lists[floor]})
cp=$(median ${lists[cp]})
echo
echo "Summary (medians of $runs; load average: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '  %-52s %s\n' \
  "restore wizard, はい to 終了しました。" "${wizard}s (longest pause of its window: $(median ${lists[pause]}) ms)" \
  "  less its fixed pauses (1.2 s): the restore tool" "${tool}s" \
  "floor program under the same Wine" "${floor}s" \
  "native cp -a" "${cp}s" \
  "cp -a / restore tool" "$(ratio "$cp" "$tool")" \
  "cp -a / whole wizard" "$(ratio "$cp" "$wizard")" \
  "floor / restore tool" "$(ratio "$floor" "$tool")" \
  "cp -a / floor" "$(ratio "$cp" "$floor")"
