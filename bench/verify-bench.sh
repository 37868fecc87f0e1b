#!/bin/bash
# Benchmark of the verify pass of the copy worker Transfer.exe (a "VVerify."
# spool entry: every copy read back beside its live file), in a scratch Wine
# prefix of its own.
#
#   bench/verify-bench.sh [RUNS]      (RUNS timed runs of each case, default 3)
#
# Sizes, for a smaller run on a busy machine:
#   VERIFY_BIG_MB       the large case, in four files of a quarter each (default 1024)
#   VERIFY_SMALL_FILES  the small case, 20 files to a folder, 512-2,500 bytes (default 20000)
#
# 1. Four large files and their copies (D:\karumoa\alice\DR\E\big).
# 2. Many small files and their copies (DR\E\small).
# Each tree and its backup are equal, so the worker reads every byte of both;
# beside it in the same run, natively over the same two trees: `diff -rq`
# (GNU cmp has no recursive mode; diff reads equal files whole as cmp does)
# and, for the large files, `cmp` on each pair. The trees stay in the page
# cache (a warm-up run first), so the figures are the cost of the reading and
# the comparing, not of the disk. The worker is also timed with an empty spool
# (Wine start-up and the end of a pass), to show the small files' pass apart
# from it; for the large files the empty run's noise is as large as the
# difference, so only the whole runs are compared.
# Runs take turns, tool by tool, so a change of the machine's load meets all
# of them. Prints the medians and the ratios with the load average.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-3}
big_mb=${VERIFY_BIG_MB:-1024}
source "$root/bench/timing.sh"
small_files=${VERIFY_SMALL_FILES:-20000}

# Transfer.exe owns a (hidden) top-level window, which Wine only creates with a display.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi

# Only what the worker needs, not the whole suite.
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target Transfer Karumoa >/dev/null

bench=$build/bench-verify
source "$root/bench/worker-user.sh"
# CPU=0: the verify would wait while the machine is busy, and a benchmark on
# a shared machine must not.
mkdir -p "$user/DR/E"
printf '[Main]\r\nBackupFolder=D:\\\r\nTransferInfo=1\r\nCPU=0\r\n' >"$data/alice.ini"

# Timed stripped, as the installer ships it.
mkdir -p "$bench/bin"
for file in Transfer.exe Karumoa.dll; do x86_64-w64-mingw32-strip --strip-all -o "$bench/bin/$file" "$build/bin/$file"; done
worker() { jwine "$bench/bin/Transfer.exe"; }
# Each verify starts with no log, so its summary line is its own.
verify() { rm -f "$data/alice.Log" && printf 'all\r\n' >"$data/spool/VVerify.alice" && worker; }
# The worker's summary line: it must have read back every file of the case, and found them equal.
check_log() { # check_log FILES
  local line
  line=$(iconv -f CP932 -t UTF-8 "$data/alice.Log" | grep 'Transfer:バックアップを照合しました' | tail -1)
  case "$line" in
    *"ファイル $1 ("*"違い 0、"*) ;;
    *) echo "the verify did not read every file back: ${line:-no summary in the log}" >&2; exit 1 ;;
  esac
}

echo "Writing four files of $((big_mb / 4)) MB and $small_files small files, and their copies ..."
python3 - "$drives/e" "$big_mb" "$small_files" <<'PY'
import os, sys
top, big_mb, small = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
stamp = 1051776000  # 2003-05-01, an even second
def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
    os.utime(path, (stamp, stamp))
chunk = os.urandom(1 << 20)
for n in range(4):
    path = os.path.join(top, "big", f"part{n}.bin")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        for m in range(big_mb // 4):
            out.write(bytes([n, m % 256]) + chunk[2:])
    os.utime(path, (stamp, stamp))
for i in range(small):
    write(os.path.join(top, "small", f"d{i // 20:04d}", f"f{i % 20:02d}.txt"), os.urandom(512 + 97 * (i % 20)))
PY
cp -a "$drives/e/big" "$user/DR/E/big"
cp -a "$drives/e/small" "$user/DR/E/small"

declare -A lists times
cases=(big small)
declare -A count=([big]=4 [small]=$small_files)
for case in "${cases[@]}"; do
  # Each case alone in the backup: the verify reads every copy area.
  for other in "${cases[@]}"; do [ "$other" = "$case" ] || mv "$user/DR/E/$other" "$bench/parked-$other"; done
  live="$drives/e/$case" copy="$user/DR/E/$case"
  tools=(transfer diff)
  [ "$case" = big ] && tools+=(cmp)
  run_transfer() { verify; }
  run_diff() { diff -rq "$live" "$copy"; }
  run_cmp() { for file in "$live"/*.bin; do cmp -s "$file" "$copy/${file##*/}" || return 1; done; }
  echo "Case $case (${count[$case]} files), a warm-up run and $runs timed runs each:"
  run_transfer && check_log "${count[$case]}"
  run_diff >/dev/null
  for ((i = 0; i < runs; i++)); do
    for tool in "${tools[@]}"; do lists[${case}_$tool]+=" $(seconds run_$tool)"; done
    [ "$case" = big ] && lists[empty]+=" $(seconds worker)"
    check_log "${count[$case]}"
  done
  [ -z "$(ls -A "$data/spool")" ] || { echo "the spool entry was not consumed" >&2; exit 1; }
  for tool in "${tools[@]}"; do
    times[${case}_$tool]=$(median ${lists[${case}_$tool]})
    printf '  %-10s median %ss  (%s)\n' "$tool" "${times[${case}_$tool]}" "${lists[${case}_$tool]# }"
  done
  for other in "${cases[@]}"; do [ "$other" = "$case" ] || mv "$bench/parked-$other" "$user/DR/E/$other"; done
done
times[empty]=$(median ${lists[empty]})
printf '  %-10s median %ss  (%s)  run with an empty spool\n' "worker" "${times[empty]}" "${lists[empty]# }"

echo
echo "Summary (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
less_empty() { awk -v a="$1" -v b="${times[empty]}" 'BEGIN { printf "%.3f", a - b }'; }
small_pass=$(less_empty "${times[small_transfer]}")
printf '  %-58s %s\n' \
  "$big_mb MB in four files: worker / diff -rq" "$(ratio "${times[big_transfer]}" "${times[big_diff]}")  (${times[big_transfer]}s / ${times[big_diff]}s)" \
  "$big_mb MB in four files: worker / cmp of each pair" "$(ratio "${times[big_transfer]}" "${times[big_cmp]}")  (${times[big_transfer]}s / ${times[big_cmp]}s)" \
  "$small_files small files: worker / diff -rq" "$(ratio "${times[small_transfer]}" "${times[small_diff]}")  (${times[small_transfer]}s / ${times[small_diff]}s)" \
  "$small_files small files: worker less an empty run / diff -rq" "$(ratio "$small_pass" "${times[small_diff]}")  (${small_pass}s; $(ratio "$small_files" "$small_pass") files/s)"
