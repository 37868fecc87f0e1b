#!/bin/bash
# Cost of a burst of changes in one watched folder for the resident monitor,
# in a scratch Wine prefix of its own:
#
#   bench/spool-bench.sh [CHANGES] [BURSTS]     (default 10000 changes, 3 bursts)
#
# karumoa.exe watches E:\burst; each burst writes CHANGES files at the top of
# that folder (100 names, each rewritten) as fast as the disk takes them.
# Per burst it prints the monitor's processor time, the spool entries left
# (one is the goal: a burst costs one entry per location), and the monitor's
# handles and memory afterwards, which should not grow from burst to burst.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}

# The tray icon, whose hint tells that the monitor watches, needs a display.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi

"$root/scripts/build.sh" >/dev/null
prefix=$build/bench/spool-prefix
drives=$build/bench/spool-drives
"$root/tests/harness/prefix.sh" create "$prefix" "$drives"
trap '"$root/tests/harness/prefix.sh" stop "$prefix" "$drives"' EXIT
# The test helpers find the programs and the prefix's drive folders through these.
export WINEPREFIX=$prefix WINEDEBUG=-all KARUMOA_BIN=$build/bin KARUMOA_TEST_DRIVES=$drives
export KARUMOA_TEST_OUTPUT=$build/bench/spool-output
mkdir -p "$KARUMOA_TEST_OUTPUT"
# The measuring program loads Karumoa.dll from the programs' folder.
bin=$build/bin
export WINEPATH="Z:${bin//\//\\}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
env LC_ALL=ja_JP.UTF-8 wine "$build/tests/bin/SpoolBurst.exe" "${1:-10000}" "${2:-3}" </dev/null
