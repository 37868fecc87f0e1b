#!/bin/bash
# Benchmark of the copy worker Transfer.exe, in a scratch Wine prefix of its own.
#
#   bench/transfer-bench.sh [RUNS]      (RUNS timed runs of each case, default 3)
#
# 1. Incremental pass over an unchanged tree of 20,000 files in 1,000 folders
#    (E:\tree, backup copy made with cp -a so every time matches): Transfer.exe
#    side by side with "xcopy /D /E" of the same tree under the same Wine, and
#    with native "rsync -a" on the same files as the floor. Also counts the
#    files each of them opens (inotify; none should be needed).
# 2. First full copy of four 256 MB files (1 GB): Transfer.exe against native
#    cp on the same disk.
# Prints the median (case 1) and best (case 2) times and the ratios.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-3}

# Transfer.exe owns a (hidden) top-level window, which Wine only creates with a display.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi

"$root/scripts/build.sh" >/dev/null
command -v rsync >/dev/null || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq rsync >/dev/null; }

bench=$build/bench
drives=$bench/drives
export WINEPREFIX=$bench/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
jwine() { env LC_ALL=ja_JP.UTF-8 wine "$@" </dev/null >/dev/null 2>&1; }

echo "Preparing a Wine prefix in $WINEPREFIX ..."
"$root/tests/harness/prefix.sh" create "$WINEPREFIX" "$drives"
trap '"$root/tests/harness/prefix.sh" stop "$WINEPREFIX" "$drives"; rm -rf "$drives"' EXIT

# The user alice with D: as her backup disk.
maker='HKCU\Software\Quorvane Inc.\karumoa'
for value in 'AppData=C:\bench-appdata' INIFName=alice 'BackID={bench-identity}' 'WMID={bench-channel}' 'OSVersion=5,1'; do
  jwine reg add "$maker" /v "${value%%=*}" /d "${value#*=}" /f
done
data="$WINEPREFIX/drive_c/bench-appdata/Quorvane Inc/karumoa"
user="$drives/d/karumoa/alice"
mkdir -p "$data/spool" "$user"
printf '[Main]\r\nBackupFolder=D:\\\r\nTransferInfo=1\r\n' >"$data/alice.ini"
printf '{bench-identity}\r\n5,1\r\n' >"$drives/d/karumoa/alice.BID"

# spool NAME WINDOWS-PATH: a folder entry as the monitor writes it.
spool() { printf '%s\r\n' "$2" >"$data/spool/$1.alice"; }
transfer() { jwine "$build/bin/Transfer.exe"; }
seconds() { # seconds COMMAND...: wall time of the command
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
best() { printf '%s\n' "$@" | sort -g | head -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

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
incremental_xcopy() { jwine xcopy /D /E /Y /Q /I 'E:\tree' 'D:\karumoa\alice\DR\E\tree'; }
incremental_rsync() { rsync -a "$drives/e/tree/" "$backup/"; }

echo "Files opened during one incremental pass (inotify, source and backup tree):"
export data build drives backup
export -f spool transfer jwine incremental_transfer incremental_xcopy incremental_rsync
for tool in transfer xcopy rsync; do
  opened=$(python3 "$root/bench/count-opens.py" "$drives/e/tree" "$backup" -- bash -c "incremental_$tool")
  printf '  %-10s %s\n' "$tool" "$(echo "$opened" | head -1)"
done
[ -z "$(ls -A "$data/spool")" ] || { echo "the spool entry was not consumed" >&2; exit 1; }

echo "Incremental pass over the unchanged tree, $runs runs each:"
declare -A times
for tool in transfer xcopy rsync; do
  list=()
  for ((i = 0; i < runs; i++)); do list+=("$(seconds incremental_$tool)"); done
  times[$tool]=$(median "${list[@]}")
  printf '  %-10s median %ss  (%s)\n' "$tool" "${times[$tool]}" "${list[*]}"
done
echo "  Transfer.exe / xcopy /D /E = $(ratio "${times[transfer]}" "${times[xcopy]}")  (goal: at most 1)"
echo "  Transfer.exe / rsync -a    = $(ratio "${times[transfer]}" "${times[rsync]}")"
rm -rf "$drives/e/tree" "$backup"

echo "Writing four 256 MB files ..."
mkdir -p "$drives/e/big"
for n in 1 2 3 4; do head -c $((256 << 20)) /dev/urandom >"$drives/e/big/part$n.bin"; done
touch -d '2003-05-01 10:00:00' "$drives/e/big"/*.bin
full_transfer() { rm -rf "$user/DR/E/big" && sync && spool 'DE@_big' 'E:\big' && seconds bash -c "$1"; }
full_cp() { rm -rf "$drives/d/cp-copy" && mkdir -p "$drives/d/cp-copy" && sync && seconds bash -c "$1"; }
export -f transfer jwine
export build
# Once into the page cache as cp leaves it, once including the write-back to the disk (sync).
for mode in cache disk; do
  flush=""
  [ $mode = disk ] && flush="; sync"
  echo "First full copy of 1 GB ($mode), $runs runs each:"
  transfer_runs=() cp_runs=()
  for ((i = 0; i < runs; i++)); do
    transfer_runs+=("$(full_transfer "transfer$flush")")
    cmp -s "$drives/e/big/part4.bin" "$user/DR/E/big/part4.bin" || { echo "Transfer.exe copy differs" >&2; exit 1; }
    cp_runs+=("$(full_cp "cp '$drives/e/big'/*.bin '$drives/d/cp-copy/'$flush")")
  done
  t=$(best "${transfer_runs[@]}") c=$(best "${cp_runs[@]}")
  [ $mode = cache ] && cache_t=$t
  printf '  %-10s best %ss = %s MB/s  (%s)\n' transfer "$t" "$(ratio 1024 "$t")" "${transfer_runs[*]}"
  printf '  %-10s best %ss = %s MB/s  (%s)\n' cp "$c" "$(ratio 1024 "$c")" "${cp_runs[*]}"
  echo "  Transfer.exe throughput / cp = $(ratio "$c" "$t")  (goal: at least 0.80)"
done

# What a run costs apart from moving the bytes: start, the 400 ms of pauses
# after each copied file, the two end-of-pass posts. Four one-byte files.
mv "$drives/e/big" "$drives/e/big.large"
mkdir -p "$drives/e/big"
for n in 1 2 3 4; do printf x >"$drives/e/big/part$n.bin"; done
touch -d '2003-05-01 10:00:00' "$drives/e/big"/*.bin
tiny_runs=()
for ((i = 0; i < runs; i++)); do tiny_runs+=("$(full_transfer transfer)"); done
tiny=$(best "${tiny_runs[@]}")
echo "Fixed cost of a run copying four files (start, pauses, end): best ${tiny}s  (${tiny_runs[*]})"
echo "  Transfer.exe moving the bytes alone (cache): $(ratio 1024 "$(awk -v a="$cache_t" -v b="$tiny" 'BEGIN { print a - b }')") MB/s"
rm -rf "$drives/e/big" "$drives/e/big.large"
