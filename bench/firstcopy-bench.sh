#!/bin/bash
# Benchmark of a first full copy by the copy worker Transfer.exe, with the
# machine idle and busy, in a scratch Wine prefix of its own.
#
#   bench/firstcopy-bench.sh [RUNS]      (RUNS runs of each case, default 3)
#
# The sizes come from the environment: FOLDERS x PER_FOLDER small files
# (default 1,000 x 20 = 20,000), REAL_FOLDER a real folder of this machine
# copied as well (default /usr/share/doc), BUSY_FILES the files of the busy
# case (default 200: there every file costs its two 200 ms pauses). With
# KARUMOA_BASELINE_BIN naming the bin folder of another build (e.g. one of
# main), that worker is timed in the busy case too, for "the same as today".
#
# The load the worker sees is set through the test hook "CPULoad" (the
# build's default has the hooks): 0 for idle, 95 for busy, so both cases
# run whatever else this machine is doing; its real load average is printed
# beside each figure.
#
# 1. First copy of the small-file tree and of the real folder, idle: the
#    worker against bench/TransferFloor.cpp "durable" (the same tree copied
#    in 1 MB blocks to a temporary file, flushed, renamed over the copy)
#    under the same Wine. Goal: at most 3 times the floor.
# 2. Milliseconds per copied file apart from the bytes, busy and idle: a
#    run copying BUSY_FILES small files less a run with an empty spool.
#    Busy, the worker keeps both pauses (about 400 ms a file) as before.
# Tools run in turns, run by run, the order reversed every other run; each
# figure is the median of the RUNS runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-3}
folders=${FOLDERS:-1000}
per_folder=${PER_FOLDER:-20}
real_folder=${REAL_FOLDER:-/usr/share/doc}
busy_files=${BUSY_FILES:-200}
source "$root/bench/timing.sh"

# Transfer.exe owns a (hidden) top-level window, which Wine only creates with a display.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi

source "$root/bench/loaded-worker.sh"
baseline_bin=${KARUMOA_BASELINE_BIN:-}
[ -z "$baseline_bin" ] || [ -f "$baseline_bin/Transfer.exe" ] || { echo "no Transfer.exe in $baseline_bin" >&2; exit 1; }

bench=$build/bench-firstcopy
source "$root/bench/worker-user.sh"

# Each worker as the installer ships it: stripped.
stage() { # stage BIN FOLDER
  mkdir -p "$2"
  for file in Transfer.exe Karumoa.dll; do x86_64-w64-mingw32-strip --strip-all -o "$2/$file" "$1/$file"; done
}
stage "$build/bin" "$bench/transfer-bin"
[ -z "$baseline_bin" ] || stage "$baseline_bin" "$bench/baseline-bin"
x86_64-w64-mingw32-g++-posix -O2 -municode -static -s -o "$bench/TransferFloor.exe" "$root/bench/TransferFloor.cpp"

# first_copy WORKER NAME: the worker copies E:\NAME afresh (its spool entry
# as the monitor writes it) and every file must be there afterwards.
first_copy() {
  rm -rf "$user/DR/E/$2" && sync
  printf '%s\r\n' "E:\\$2" >"$data/spool/DE@_$2.alice"
  seconds jwine "$bench/$1-bin/Transfer.exe"
  [ "$(find "$user/DR/E/$2" -type f 2>/dev/null | wc -l)" = "$(find "$drives/e/$2" -type f | wc -l)" ] ||
    { echo "$1 did not copy all of $2" >&2; exit 1; }
}
floor_copy() {
  rm -rf "$drives/d/floor" && mkdir -p "$drives/d/floor" && sync
  seconds jwine "$bench/TransferFloor.exe" durable "E:\\$1" "D:\\floor\\$1"
}
empty_run() { seconds jwine "$bench/$1-bin/Transfer.exe"; }
loadavg() { cut -d' ' -f1 /proc/loadavg; }
# The tools of run $1 in turn, every other run reversed.
turn() {
  local run=$1
  shift
  if ((run % 2)); then printf '%s\n' "$@" | tac; else printf '%s\n' "$@"; fi
}

echo "Building the tree: $folders folders of $per_folder files ..."
python3 "$root/bench/small-tree.py" "$drives/e/tree" "$folders" "$per_folder"
# Regular files only; names a Windows disk cannot take (":" and the like),
# and names equal but for their letter case, are left out.
echo "Copying the real folder $real_folder ..."
python3 - "$real_folder" "$drives/e/real" <<'PY'
import os, shutil, sys
source, target = sys.argv[1], sys.argv[2]
os.makedirs(target, exist_ok=True)
for folder, subfolders, files in os.walk(source):
    taken = set()
    subfolders[:] = [d for d in subfolders if not os.path.islink(os.path.join(folder, d))]
    for name in subfolders + files:
        if any(c in name for c in ':*?"<>|\\') or name.lower() in taken:
            if name in subfolders: subfolders.remove(name)
            continue
        taken.add(name.lower())
        path = os.path.join(folder, name)
        if name in files and os.path.isfile(path) and not os.path.islink(path) and os.access(path, os.R_OK):
            out = os.path.join(target, os.path.relpath(path, source))
            os.makedirs(os.path.dirname(out), exist_ok=True)
            shutil.copyfile(path, out)
PY
real_files=$(find "$drives/e/real" -type f | wc -l)
echo "  $real_files files, $(du -sh "$drives/e/real" | cut -f1)"

declare -A lists med
load 0
for name in tree real; do
  echo "First copy of $name, idle, $runs runs each:"
  for ((i = 0; i < runs; i++)); do
    for tool in $(turn $i transfer floor); do
      case $tool in
      floor) lists[${name}_floor]+=" $(floor_copy $name)" ;;
      *) lists[${name}_$tool]+=" $(first_copy $tool $name)" ;;
      esac
      lists[${name}_load]+=" $(loadavg)"
    done
  done
  for tool in transfer floor; do
    med[${name}_$tool]=$(median ${lists[${name}_$tool]})
    printf '  %-10s median %ss  (%s)\n' "$tool" "${med[${name}_$tool]}" "${lists[${name}_$tool]# }"
  done
  echo "  load average at each run: ${lists[${name}_load]# }"
  rm -rf "$user/DR/E/$name" "$drives/d/floor"
done

# A few small files, copied afresh run by run, less a run with nothing to do.
rm -rf "$drives/e/tree" "$drives/e/real"
mkdir -p "$drives/e/few"
for ((f = 0; f < busy_files; f++)); do head -c 700 /dev/urandom >"$drives/e/few/f$f.txt"; done
workers=(transfer)
[ -z "$baseline_bin" ] || workers+=(baseline)
declare -A per_file
for state in busy idle; do
  [ $state = busy ] && load 95 || load 0
  echo "Per copied file, $state, $busy_files files, $runs runs each:"
  for ((i = 0; i < runs; i++)); do
    for worker in $(turn $i "${workers[@]}"); do
      lists[${state}_$worker]+=" $(first_copy $worker few)"
      lists[${state}_empty_$worker]+=" $(empty_run $worker)"
      lists[${state}_load]+=" $(loadavg)"
    done
  done
  for worker in "${workers[@]}"; do
    full=$(median ${lists[${state}_$worker]})
    empty=$(median ${lists[${state}_empty_$worker]})
    per_file[${state}_$worker]=$(awk -v a="$full" -v b="$empty" -v n="$busy_files" 'BEGIN { printf "%.0f", (a - b) * 1000 / n }')
    printf '  %-10s median %ss, empty spool %ss: %s ms a file\n' "$worker" "$full" "$empty" "${per_file[${state}_$worker]}"
  done
  echo "  load average at each run: ${lists[${state}_load]# }"
done
load 0

echo
echo "Summary (load average now: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '  %-58s %s\n' \
  "first copy, $((folders * per_folder)) small files, idle: worker / floor" \
  "$(ratio "${med[tree_transfer]}" "${med[tree_floor]}")  (${med[tree_transfer]}s / ${med[tree_floor]}s; goal at most 3)" \
  "first copy, $real_folder ($real_files files), idle: worker / floor" \
  "$(ratio "${med[real_transfer]}" "${med[real_floor]}")  (${med[real_transfer]}s / ${med[real_floor]}s; goal at most 3)" \
  "ms per copied file apart from its bytes, busy / idle" "${per_file[busy_transfer]} / ${per_file[idle_transfer]}"
[ -z "$baseline_bin" ] || printf '  %-58s %s\n' \
  "ms per copied file, baseline worker, busy / idle" "${per_file[busy_baseline]} / ${per_file[idle_baseline]}"
