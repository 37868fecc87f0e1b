#!/bin/bash
# Benchmark of how a foreground program answers while the copy worker
# Transfer.exe makes a first copy, in a scratch Wine prefix of its own.
#
#   bench/foreground-bench.sh [RUNS]      (RUNS runs of each case, default 3)
#
# bench/ForegroundProbe.cpp posts itself messages for PROBE_SECONDS (default
# 10) and prints the longest gap between two of them, the messages a second
# and its processor share. It runs
#   alone:     nothing else of ours runs;
#   idle copy: the worker copies FOLDERS x PER_FOLDER small files (default
#              1,000 x 20) while the load it sees is 0, so past its first 20
#              files it copies without pauses; the probe starts SETTLE
#              seconds (default 10) after the worker, when those are done;
#   busy copy: BUSY_FILES small files (default 60) while the load it sees
#              is 95 (test hook "CPULoad"), so every file keeps its two
#              pauses (0.4 s a file, as before); the probe starts 2 s in.
# A run where the worker ended before the probe did is reported and left out.
# Figures are medians of the runs; the load average is printed beside them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-3}
folders=${FOLDERS:-1000}
per_folder=${PER_FOLDER:-20}
probe_seconds=${PROBE_SECONDS:-10}
settle=${SETTLE:-10}
busy_files=${BUSY_FILES:-60}
source "$root/bench/timing.sh"

if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi

source "$root/bench/loaded-worker.sh"

bench=$build/bench-foreground
source "$root/bench/worker-user.sh"
mkdir -p "$bench/bin"
for file in Transfer.exe Karumoa.dll; do x86_64-w64-mingw32-strip --strip-all -o "$bench/bin/$file" "$build/bin/$file"; done
x86_64-w64-mingw32-g++-posix -O2 -municode -static -s -o "$bench/ForegroundProbe.exe" "$root/bench/ForegroundProbe.cpp"

echo "Building the tree: $folders folders of $per_folder files ..."
python3 "$root/bench/small-tree.py" "$drives/e/tree" "$folders" "$per_folder"
mkdir -p "$drives/e/few"
for ((f = 0; f < busy_files; f++)); do head -c 700 /dev/urandom >"$drives/e/few/f$f.txt"; done

probe() { env LC_ALL=ja_JP.UTF-8 wine "$bench/ForegroundProbe.exe" "$probe_seconds" 2>/dev/null </dev/null | tr -d '\r'; }
# copying LOAD NAME SETTLE: the probe's figures while the worker copies E:\NAME
# afresh with that load, from SETTLE seconds on; nothing when the worker ended first.
copying() {
  load "$1"
  rm -rf "$user/DR/E/$2" && sync
  printf '%s\r\n' "E:\\$2" >"$data/spool/DE@_$2.alice"
  jwine "$bench/bin/Transfer.exe" &
  local worker=$!
  sleep "$3"
  local figures
  figures=$(probe)
  if kill -0 "$worker" 2>/dev/null; then echo "$figures"; else echo "the worker ended before the probe" >&2; fi
  wait "$worker"
}

declare -A gap rate share
for ((i = 0; i < runs; i++)); do
  for state in alone idle busy; do
    case $state in
    alone) figures=$(probe) ;;
    idle) figures=$(copying 0 tree "$settle") ;;
    busy) figures=$(copying 95 few 2) ;;
    esac
    [ -n "$figures" ] || continue
    read -r g r s <<<"$figures"
    gap[$state]+=" $g"
    rate[$state]+=" $r"
    share[$state]+=" $s"
    echo "run $i $state: longest gap $g ms, $r messages/s, processor $s % (load $(cut -d' ' -f1 /proc/loadavg))"
  done
done
load 0

echo
echo "Summary, medians (load average now: $(cut -d' ' -f1-3 /proc/loadavg))"
for state in alone idle busy; do
  [ -n "${gap[$state]:-}" ] || { printf '  %-10s no valid run\n' "$state"; continue; }
  printf '  %-10s longest gap %s ms, %s messages/s, processor %s %%\n' "$state" \
    "$(printf '%.1f' "$(median ${gap[$state]})")" "$(printf '%.0f' "$(median ${rate[$state]})")" \
    "$(printf '%.1f' "$(median ${share[$state]})")"
done
