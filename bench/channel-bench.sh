#!/bin/bash
# Latency and idle cost of the shared-memory channel between two processes,
# in the build's test prefix:
#
#   bench/channel-bench.sh [ROUND-TRIPS] [IDLE-SECONDS]
#
# A receiver is woken by the poster's event, so a message should arrive
# within a few milliseconds while an idle process uses (almost) no processor time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" >/dev/null
"$root/tests/harness/prefix.sh" create "$build/bench/channel-prefix" "$build/bench/channel-drives"
trap '"$root/tests/harness/prefix.sh" stop "$build/bench/channel-prefix" "$build/bench/channel-drives"' EXIT
WINEPREFIX=$build/bench/channel-prefix WINEDEBUG=-all \
  env LC_ALL=ja_JP.UTF-8 wine "$build/tests/bin/ChannelLatency.exe" "${1:-200}" "${2:-5}" </dev/null
