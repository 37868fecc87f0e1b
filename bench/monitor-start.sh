#!/bin/bash
# The monitor's start-up with a large user's data, in a scratch Wine prefix
# of its own (bench/large-user.sh: My Documents of 100,000 files in 1,000
# folders, a mail store of 300 folders, both protected):
#
#   bench/monitor-start.sh [RUNS]       (default 5)
#
# Starts karumoa.exe RUNS times as at log-on without "/S" (the stand-in copy
# worker takes the start-up's spool entries) and prints the time until its
# start-up window is painted, until it watches (tray hint カルモア - 監視中),
# and the longest time its thread did not answer from its first window until
# a second after that, with the load average; then the medians. The start-up
# pauses two seconds with its window shown and 600 ms before the worker's
# start by design, answering all the while. Goal: no pause of 100 ms or more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-5}
bench_name=monitor-start
# shellcheck source=large-user.sh
source "$root/bench/large-user.sh"
probe monitor "$runs"
