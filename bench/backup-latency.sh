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

bench_name=latency
# shellcheck source=start-monitor.sh
source "$root/bench/start-monitor.sh"

jwine "$build/bin/MonitorDemo.exe" latency "$count"
# A monitor that does not end is left to the trap, which ends the prefix's wine server.
if jwine "$build/bin/MonitorDemo.exe" stop >/dev/null; then wait; fi
