#!/bin/bash
# Builds everything and runs the suite's demonstration in a demo Wine prefix
# with a second fixed disk D: as the backup disk.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
prefix=$build/demo-prefix
drives=$build/demo-drives
"$root/tests/harness/prefix.sh" create "$prefix" "$drives"
export WINEPREFIX=$prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
env LC_ALL=ja_JP.UTF-8 wine "$build/bin/KarumoaDemo.exe" 'D:\'
echo
echo "Backup disk D: is $drives/d:"
find "$drives/d" | sed "s|^$drives/d|  D:|"
"$root/tests/harness/prefix.sh" stop "$prefix" "$drives"
