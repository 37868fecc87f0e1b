#!/bin/bash
# Benchmark of the copy worker Transfer.exe, in a scratch Wine prefix of its own.
#
#   bench/transfer-bench.sh [RUNS]      (RUNS timed runs of each case, default 8)
#
# With KARUMOA_BASELINE_BIN naming the bin folder of another build (its
# Transfer.exe and Karumoa.dll, e.g. one of main), that worker is timed in
# every case too, run by run beside this one, for before/after figures.
#
# 1. Incremental pass over an unchanged tree of 20,000 files in 1,000 folders
#    (E:\tree, backup copy made with cp -a so every time matches): Transfer.exe
#    side by side with "xcopy /D /E" of the same tree under the same Wine, and
#    with native "rsync -a" on the same files as the floor. Also counts the
#    files each of them opens (inotify; none should be needed), and times a
#    run with an empty spool (start, channel, the end of the pass) apart.
# 2. First full copy of four 256 MB files (1 GB): Transfer.exe against native
#    cp on the same disk, once as cp leaves it (page cache) and once with a
#    sync after each (on the disk). Transfer.exe flushes every copy before it
#    replaces the old one, so the second is the like-for-like comparison.
# 3. The cost of a copied file apart from its bytes (the two 200 ms pauses):
#    a run copying four one-byte files, less a run with an empty spool.
# Cases 1 and 2 also time bench/TransferFloor.cpp, the least Windows program
# doing the same listings and 1 MB copies under the same Wine: the floor
# that shows what of the worker's time is Wine's and what is its own, and
# that the goals are stated against (an incremental pass at most 1.1 times
# the floor's whole run, a bulk copy at least 0.95 of the floor's speed).
# Beside the runs with an empty spool, bench/WindowFloor.cpp: the least
# program owning a window, as the worker must; less the floor's bare start,
# what a window adds to every run under Wine.
# Every case runs its tools in turns, run by run, the order reversed every
# other run, so a change of the machine's load meets all of them; each
# figure is the median of the RUNS runs. At the end all ratios side by side
# with the load average of the machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-8}
source "$root/bench/timing.sh"

# Transfer.exe owns a (hidden) top-level window, which Wine only creates with a display.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi

# Only what the worker needs, not the whole suite.
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target Transfer Karumoa >/dev/null
baseline_bin=${KARUMOA_BASELINE_BIN:-}
[ -z "$baseline_bin" ] || [ -f "$baseline_bin/Transfer.exe" ] || { echo "no Transfer.exe in $baseline_bin" >&2; exit 1; }
workers=(transfer)
[ -z "$baseline_bin" ] || workers+=(baseline)
command -v rsync >/dev/null || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq rsync >/dev/null; }

bench=$build/bench
source "$root/bench/worker-user.sh"
# Each worker is timed as the installer ships it: stripped of the debug
# information the build keeps, which Wine would read at every start.
stage() { # stage BIN FOLDER
  mkdir -p "$2"
  for file in Transfer.exe Karumoa.dll; do x86_64-w64-mingw32-strip --strip-all -o "$2/$file" "$1/$file"; done
}
stage "$build/bin" "$bench/transfer-bin"
[ -z "$baseline_bin" ] || stage "$baseline_bin" "$bench/baseline-bin"
transfer() { jwine "$bench/transfer-bin/Transfer.exe"; }
baseline() { jwine "$bench/baseline-bin/Transfer.exe"; }
# The floor: the same listings and 1 MB copies by the least Windows program
# (bench/TransferFloor.cpp), under the same Wine; what is left is Wine's cost.
x86_64-w64-mingw32-g++-posix -O2 -municode -static -s -o "$bench/TransferFloor.exe" "$root/bench/TransferFloor.cpp"
floor() { jwine "$bench/TransferFloor.exe" "$@"; }
# And the least program owning a window, as the worker must (bench/WindowFloor.cpp).
x86_64-w64-mingw32-g++-posix -O2 -municode -mwindows -static -s -o "$bench/WindowFloor.exe" "$root/bench/WindowFloor.cpp"
window() { jwine "$bench/WindowFloor.exe"; }
# The tools in the order of run $1 (the workers, then the others given): every
# other run reversed, so none always meets what another left behind (a cache
# to fill, blocks to free, a busier moment of the machine).
turn() {
  local run=$1
  shift
  if ((run % 2)); then printf '%s\n' "${workers[@]}" "$@" | tac; else printf '%s\n' "${workers[@]}" "$@"; fi
}

echo "Building the tree: 1,000 folders of 20 files ..."
python3 - "$drives/e/tree" <<'PY'
import os, sys
top, stamp = sys.argv[1], 1051776000  # 2003-05-01, an even second
for d in range(1000):
    folder = os.path.join(top, f"d{d:04d}")
    os.makedirs(folder)
    for f in range(20):
        path = os.path.join(folder, f"f{f:02d}.txt")
        with open(path, "wb") as out:
            out.write(os.urandom(512 + 97 * f))
        os.utime(path, (stamp, stamp))
PY
mkdir -p "$user/DR/E"
cp -a "$drives/e/tree" "$user/DR/E/tree"
backup="$user/DR/E/tree"

incremental_transfer() { spool 'DE@_tree' 'E:\tree' && transfer; }
incremental_baseline() { spool 'DE@_tree' 'E:\tree' && baseline; }
incremental_xcopy() { jwine xcopy /D /E /Y /Q /I 'E:\tree' 'D:\karumoa\alice\DR\E\tree'; }
incremental_rsync() { rsync -a "$drives/e/tree/" "$backup/"; }
incremental_floor() { floor walk 'E:\tree' 'D:\karumoa\alice\DR\E\tree'; }

echo "Files opened during one incremental pass (inotify, source and backup tree):"
export data bench drives backup
export -f spool transfer baseline floor jwine incremental_floor incremental_transfer incremental_baseline incremental_xcopy incremental_rsync
for tool in "${workers[@]}" xcopy rsync; do
  opened=$(python3 "$root/bench/count-opens.py" "$drives/e/tree" "$backup" -- bash -c "incremental_$tool")
  printf '  %-10s %s\n' "$tool" "$(echo "$opened" | head -1)"
done
[ -z "$(ls -A "$data/spool")" ] || { echo "the spool entry was not consumed" >&2; exit 1; }

echo "Incremental pass over the unchanged tree, $runs runs each:"
# Run by run, every tool in turn, so a change of the machine's load meets all of them.
declare -A times lists
for ((i = 0; i < runs; i++)); do
  for tool in $(turn $i floor xcopy rsync); do lists[$tool]+=" $(seconds incremental_$tool)"; done
  for worker in $(turn $i floor window); do lists[empty_$worker]+=" $(seconds $worker)"; done
done
for tool in "${workers[@]}" floor xcopy rsync; do
  times[$tool]=$(median ${lists[$tool]})
  printf '  %-10s median %ss  (%s)\n' "$tool" "${times[$tool]}" "${lists[$tool]# }"
done
declare -A empty walk
for worker in "${workers[@]}" floor; do
  empty[$worker]=$(median ${lists[empty_$worker]})
  walk[$worker]=$(awk -v a="${times[$worker]}" -v b="${empty[$worker]}" 'BEGIN { printf "%.3f", a - b }')
  printf '  %-10s median %ss  (%s)  run with an empty spool\n' "$worker" "${empty[$worker]}" "${lists[empty_$worker]# }"
done
empty[window]=$(median ${lists[empty_window]})
printf '  %-10s median %ss  (%s)  a program owning a window, started and ended\n' window "${empty[window]}" "${lists[empty_window]# }"
# What owning a window adds to a run under Wine, which the worker must.
window_cost=$(awk -v a="${empty[window]}" -v b="${empty[floor]}" 'BEGIN { printf "%.3f", a - b }')
rm -rf "$drives/e/tree" "$backup"

echo "Writing four 256 MB files ..."
mkdir -p "$drives/e/big"
for n in 1 2 3 4; do head -c $((256 << 20)) /dev/urandom >"$drives/e/big/part$n.bin"; done
touch -d '2003-05-01 10:00:00' "$drives/e/big"/*.bin
full_copy() { rm -rf "$user/DR/E/big" && sync && spool 'DE@_big' 'E:\big' && seconds bash -c "$1"; }
full_cp() { rm -rf "$drives/d/cp-copy" && mkdir -p "$drives/d/cp-copy" && sync && seconds bash -c "$1"; }
full_floor() { rm -rf "$drives/d/floor-copy" && sync && seconds bash -c "$1"; }
# Once into the page cache as cp leaves it, once including the write-back to the disk (sync).
declare -A bulk
for mode in cache disk; do
  flush=""
  [ $mode = disk ] && flush="; sync"
  echo "First full copy of 1 GB ($mode), $runs runs each:"
  declare -A bulk_runs=()
  for ((i = 0; i < runs; i++)); do
    for tool in $(turn $i floor cp); do
      case $tool in
      floor)
        bulk_runs[floor]+=" $(full_floor "floor copy 'E:\big' 'D:\floor-copy'$flush")"
        cmp -s "$drives/e/big/part4.bin" "$drives/d/floor-copy/part4.bin" || { echo "the floor copy differs" >&2; exit 1; }
        ;;
      cp) bulk_runs[cp]+=" $(full_cp "cp '$drives/e/big'/*.bin '$drives/d/cp-copy/'$flush")" ;;
      *)
        bulk_runs[$tool]+=" $(full_copy "$tool$flush")"
        cmp -s "$drives/e/big/part4.bin" "$user/DR/E/big/part4.bin" || { echo "the $tool copy differs" >&2; exit 1; }
        ;;
      esac
    done
  done
  for tool in "${workers[@]}" floor cp; do
    bulk[${tool}_$mode]=$(median ${bulk_runs[$tool]})
    printf '  %-10s median %ss  (%s)\n' "$tool" "${bulk[${tool}_$mode]}" "${bulk_runs[$tool]# }"
  done
done

# What a run costs apart from moving the bytes: start, the 400 ms of pauses
# after each copied file, the two end-of-pass posts. Four one-byte files.
mv "$drives/e/big" "$drives/e/big.large"
mkdir -p "$drives/e/big"
for n in 1 2 3 4; do printf x >"$drives/e/big/part$n.bin"; done
touch -d '2003-05-01 10:00:00' "$drives/e/big"/*.bin
declare -A tiny_runs tiny
for ((i = 0; i < runs; i++)); do
  for worker in $(turn $i); do tiny_runs[$worker]+=" $(full_copy "$worker")"; done
done
for worker in "${workers[@]}"; do
  tiny[$worker]=$(median ${tiny_runs[$worker]})
  echo "A run copying four one-byte files ($worker): median ${tiny[$worker]}s  (${tiny_runs[$worker]# })"
done
rm -rf "$drives/e/big" "$drives/e/big.large"

echo
echo "Summary (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
# The floor has no pauses: its bytes are its run less its start.
floor_bytes_disk=$(awk -v a="${bulk[floor_disk]}" -v b="${empty[floor]}" 'BEGIN { printf "%.3f", a - b }')
floor_pass=$(awk -v a="${times[floor]}" 'BEGIN { printf "%.3f", a + 0.2 }')
floor_window_pass=$(awk -v a="$floor_pass" -v b="$window_cost" 'BEGIN { printf "%.3f", a + b }')
echo " Floor (bench/TransferFloor.cpp: the same listings and 1 MB copies, nothing else, under the same Wine)"
printf '  %-52s %s\n' \
  "incremental: floor run + 200 ms end-of-pass pause / rsync" "$(ratio "$floor_pass" "${times[rsync]}")  (${floor_pass}s / ${times[rsync]}s: the least a pass can take)" \
  "bulk, bytes alone: cp+sync / floor+sync" "$(ratio "${bulk[cp_disk]}" "$floor_bytes_disk")  (${bulk[cp_disk]}s / ${floor_bytes_disk}s: the most a copy can reach)"
# The goals: the worker against the floor.
for worker in "${workers[@]}"; do
  # Moving the bytes alone: a bulk run less the run of four tiny files (the
  # start, the pauses and the end are the same in both).
  bytes_cache=$(awk -v a="${bulk[${worker}_cache]}" -v b="${tiny[$worker]}" 'BEGIN { printf "%.3f", a - b }')
  bytes_disk=$(awk -v a="${bulk[${worker}_disk]}" -v b="${tiny[$worker]}" 'BEGIN { printf "%.3f", a - b }')
  per_file=$(awk -v a="${tiny[$worker]}" -v b="${empty[$worker]}" 'BEGIN { printf "%.0f", (a - b) * 1000 / 4 }')
  name=Transfer.exe
  [ "$worker" = baseline ] && name="baseline $baseline_bin/Transfer.exe"
  echo " $name"
  printf '  %-52s %s\n' \
    "incremental: worker / the floor's whole run" "$(ratio "${times[$worker]}" "${times[floor]}")  (${times[$worker]}s / ${times[floor]}s; goal at most 1.1)" \
    "incremental: worker / (floor + 200 ms end-of-pass pause)" "$(ratio "${times[$worker]}" "$floor_pass")  (${times[$worker]}s / ${floor_pass}s)" \
    "incremental: worker / (floor + pause + a window's cost)" "$(ratio "${times[$worker]}" "$floor_window_pass")  (${times[$worker]}s / ${floor_window_pass}s; the window ${window_cost}s)" \
    "bulk, bytes alone: floor+sync / worker+sync" "$(ratio "$floor_bytes_disk" "$bytes_disk")  (${floor_bytes_disk}s / ${bytes_disk}s; goal at least 0.95)" \
    "incremental: worker / rsync -a" "$(ratio "${times[$worker]}" "${times[rsync]}")  (${times[$worker]}s / ${times[rsync]}s)" \
    "incremental: worker / xcopy /D /E" "$(ratio "${times[$worker]}" "${times[xcopy]}")  (${times[$worker]}s / ${times[xcopy]}s)" \
    "incremental, walk alone (run less empty run) / rsync" "$(ratio "${walk[$worker]}" "${times[rsync]}")  (${walk[$worker]}s / ${times[rsync]}s)" \
    "incremental, walk alone / the floor's walk alone" "$(ratio "${walk[$worker]}" "${walk[floor]}")  (${walk[$worker]}s / ${walk[floor]}s)" \
    "bulk, bytes alone: cp / worker, page cache" "$(ratio "${bulk[cp_cache]}" "$bytes_cache")  (${bulk[cp_cache]}s / ${bytes_cache}s = $(ratio 1024 "$bytes_cache") MB/s)" \
    "bulk, bytes alone: cp+sync / worker+sync" "$(ratio "${bulk[cp_disk]}" "$bytes_disk")  (${bulk[cp_disk]}s / ${bytes_disk}s = $(ratio 1024 "$bytes_disk") MB/s)" \
    "milliseconds per copied file apart from its bytes" "$per_file"
done
