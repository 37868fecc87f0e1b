#!/bin/bash
# Backup latency with immediate backup ("Now") on: karumoa.exe runs in a
# scratch prefix prepared as for the demo (backup disk D:, the demo folder
# C:\デモ\書類 protected, no check timer, no load test). After the start-up's
# copy pass, COUNT files (default 20) are saved in the folder one at a time,
# and each is timed from the save until its complete copy is on D:; the next
# save waits until the worker's pass is over. Each figure and the minimum,
# median and maximum are printed.
#
#   bench/backup-latency.sh [COUNT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
count=${1:-20}

# The tray icon needs a display; without one, run on a virtual screen.
if [ -z "${DISPLAY:-}" ]; then
  "$root/scripts/setup-deps.sh" >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

"$root/scripts/build.sh" >/dev/null
prefix=$build/bench/latency-prefix
drives=$build/bench/latency-drives
"$root/tests/harness/prefix.sh" create "$prefix" "$drives" </dev/null >/dev/null 2>&1
export WINEPREFIX=$prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
jwine() { env LC_ALL=ja_JP.UTF-8 wine "$@"; }
trap '"$root/tests/harness/prefix.sh" stop "$prefix" "$drives" </dev/null >/dev/null 2>&1' EXIT

jwine "$build/bin/MonitorDemo.exe" prepare 'D:\' >/dev/null
jwine "$build/bin/karumoa.exe" /S </dev/null >/dev/null 2>&1 &
# Quiet unless a wait runs out; then its message says what was missed.
quiet() { local out; out=$("$@") || { echo "$out" >&2; return 1; }; }
quiet jwine "$build/bin/MonitorDemo.exe" wait
quiet jwine "$build/bin/MonitorDemo.exe" settle
jwine "$build/bin/MonitorDemo.exe" latency "$count"
# A monitor that does not end is left to the trap, which ends the prefix's wine server.
if jwine "$build/bin/MonitorDemo.exe" stop >/dev/null; then wait; fi
