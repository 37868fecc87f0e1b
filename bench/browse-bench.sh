#!/bin/bash
# The window ファイルの復元 (Restore.exe /BROWSE) over a backup of 100,000
# files in 1,000 folders, in a scratch Wine prefix of its own (the large
# user of bench/large-user.sh, whose My Documents the backup disk holds):
#
#   bench/browse-bench.sh [RUNS]      (default 5)
#
# Prints per run and as medians: the time until the window is painted and
# until the backup is indexed (from the process start), until one folder of
# 100 files is listed after it is chosen in the tree, and until a search
# typed into the box is answered (11 files found; and one matching every
# file, of which the first 1,000 are shown), with the longest pause of the
# window's thread over the whole run; beside them, in the same run and the
# same Wine, the floors: one listing of that folder, and a walk of the whole
# backup for the same name (a search without an index).
# Goals: a folder and a search answered within 100 ms; no pause of 100 ms or more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-5}
bench_name=browse
# shellcheck source=large-user.sh
source "$root/bench/large-user.sh"

# The backup disk: the mirror of that My Documents, made the same way.
disk=$build/bench/browse-disk
mirror=$disk/karumoa/openbench/DR/MyDoc
if [ ! -f "$disk.done" ]; then
  echo "Making the backup of 100,000 files in 1,000 folders in $disk ..."
  rm -rf "$disk"
  mkdir -p "$mirror"
  awk -v dir="$mirror" 'BEGIN { for (f = 0; f < 1000; f++) print dir "/資料" f }' | xargs -d '\n' mkdir -p
  awk -v dir="$mirror" 'BEGIN { for (i = 0; i < 100000; i++) print dir "/資料" int(i / 100) "/文書" i ".txt" }' |
    xargs -d '\n' truncate -s 1024
  touch "$disk.done"
fi
probe browse "Z:${disk//\//\\}" "$runs"
