#!/bin/bash
# The settings window while it measures a large My Documents, in a scratch
# Wine prefix of its own:
#
#   bench/settings-sizes.sh [FILES]     (default 100000)
#
# Makes a My Documents of FILES small files (a hundred folders of equal
# share) on E:, protected whole, starts karumoa.exe and opens its settings
# window from the tray. The window walks My Documents twice (the total and
# the selection) on its size meter's thread; until the figures are in, the
# measuring program keeps asking the window to repaint and to answer a
# message. It prints the time the figures took, the number of repaints,
# the longest gap between two repaints and the longest wait for an answer:
# the gap should stay a small fraction of the measuring time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
files=${1:-100000}

# The tray icon and the window need a display.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi

[ -f "$build/CMakeCache.txt" ] || "$root/scripts/build.sh" >/dev/null
cmake --build "$build" -j"$(nproc)" --target SettingsSizeBench >/dev/null
prefix=$build/bench/sizes-prefix
drives=$build/bench/sizes-drives
"$root/tests/harness/prefix.sh" create "$prefix" "$drives"
trap '"$root/tests/harness/prefix.sh" stop "$prefix" "$drives"' EXIT

# My Documents on the host side, where making the files is quick; kept
# between runs (making 100,000 files takes a while) and linked onto E:, which
# a new prefix starts empty.
files_dir=$build/bench/sizes-files/$files
if [ ! -f "$files_dir.done" ]; then
  rm -rf "$files_dir"
  mkdir -p "$files_dir"
  awk -v n="$files" -v dir="$files_dir" 'BEGIN {
    for (f = 0; f < 100; f++) system("mkdir -p \"" dir "/資料" f "\"")
    for (i = 0; i < n; i++) print dir "/資料" (i % 100) "/文書" i ".txt"
  }' | while IFS= read -r path; do printf 'x' > "$path"; done
  touch "$files_dir.done"
fi
ln -sfn "$files_dir" "$drives/e/My Documents"

export WINEPREFIX=$prefix WINEDEBUG=-all KARUMOA_BIN=$build/bin KARUMOA_TEST_DRIVES=$drives
export KARUMOA_TEST_OUTPUT=$build/bench/sizes-output
mkdir -p "$KARUMOA_TEST_OUTPUT"
bin=$build/bin
export WINEPATH="Z:${bin//\//\\}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
echo "My Documents of $files files:"
env LC_ALL=ja_JP.UTF-8 wine "$build/tests/bin/SettingsSizeBench.exe" </dev/null
