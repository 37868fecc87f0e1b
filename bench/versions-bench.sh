#!/bin/bash
# The cost of keeping previous versions: the copy worker Transfer.exe
# replaces FILES backup copies (default 40, 64 KB each) once with versions
# kept ([Versions] Keep=1, Minutes=0: every replace moves the old copy into
# Versions first) and once without (Keep=0), side by side in one run, in a
# scratch Wine prefix of its own:
#
#   bench/versions-bench.sh [RUNS]      (RUNS runs of each, default 5)
#
# Before each run the backup copies are put back older than their live
# files, so every file of the tree is replaced in every run. The two take
# turns, the order reversed every other run; figures are medians. Prints
# the milliseconds per replaced file with and without versions, their
# difference and ratio, and the load average. The worker's fixed 400 ms of
# pauses per copied file is in both and dominates both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-5}
files=${FILES:-40}
source "$root/bench/timing.sh"

# Transfer.exe owns a (hidden) top-level window, which Wine only creates with a display.
if [ -z "${DISPLAY:-}" ]; then
  "$root/scripts/setup-deps.sh" >/dev/null
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target Transfer Karumoa >/dev/null

bench=$build/bench/versions
source "$root/bench/worker-user.sh"
settings() { # settings KEEP
  printf '[Main]\r\nBackupFolder=D:\\\r\nTransferInfo=1\r\n[Versions]\r\nKeep=%s\r\nDays=0\r\nMinutes=0\r\n' "$1" >"$data/alice.ini"
}

echo "Writing $files files of 64 KB and their older backup copies ..."
live=$drives/e/docs
copies=$user/DR/E/docs
mkdir -p "$live" "$copies"
for ((n = 0; n < files; n++)); do
  head -c 65536 /dev/urandom >"$live/doc$n.bin"
  head -c 65536 /dev/urandom >"$copies/doc$n.bin"
done
touch -d '2003-05-02 10:00:00' "$live"/*.bin

# replace KEEP: one worker run replacing every copy of the tree.
replace() {
  settings "$1"
  touch -d '2003-05-01 10:00:00' "$copies"/*.bin
  rm -rf "$user/Versions"
  sync
  spool 'DE@_docs' 'E:\docs'
  seconds jwine "$build/bin/Transfer.exe"
}
check() { # check KEEP: every copy replaced, versions made only when kept
  cmp -s "$live/doc0.bin" "$copies/doc0.bin" || { echo "the copy was not replaced" >&2; exit 1; }
  local kept
  kept=$( (find "$user/Versions" -type f 2>/dev/null || true) | wc -l)
  if [ "$1" = 1 ] && [ "$kept" -ne "$files" ]; then echo "$kept versions instead of $files" >&2; exit 1; fi
  if [ "$1" = 0 ] && [ "$kept" -ne 0 ]; then echo "versions made while not kept" >&2; exit 1; fi
}

echo "Replacing $files copies, $runs runs each ..."
declare -A lists
for ((i = 0; i < runs; i++)); do
  order="1 0"
  ((i % 2)) && order="0 1"
  for keep in $order; do
    lists[$keep]+=" $(replace "$keep")"
    check "$keep"
  done
done
with=$(median ${lists[1]})
without=$(median ${lists[0]})
per_file() { awk -v t="$1" -v n="$files" 'BEGIN { printf "%.1f", t * 1000 / n }'; }
echo
echo "Summary (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '  %-44s %s ms  (runs: %s)\n' \
  "per replaced file, versions kept" "$(per_file "$with")" "${lists[1]# }" \
  "per replaced file, no versions" "$(per_file "$without")" "${lists[0]# }"
printf '  %-44s %s ms\n' "cost of a version per file" \
  "$(awk -v a="$with" -v b="$without" -v n="$files" 'BEGIN { printf "%.1f", (a - b) * 1000 / n }')"
printf '  %-44s %s\n' "with versions / without" "$(ratio "$with" "$without")"
