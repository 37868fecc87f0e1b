#!/bin/bash
# Idle cost of the resident monitor: karumoa.exe is started in a scratch
# prefix as after setup (backup disk D:, one protected folder), left alone in
# the notification area for SECONDS (default 60), and its processor time and
# memory are read from /proc of its Wine process, together with the prefix's
# wine server, which serves every wait and message of the monitor.
#
#   bench/monitor-idle.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
seconds=${1:-60}

bench_name=monitor
# shellcheck source=start-monitor.sh
source "$root/bench/start-monitor.sh"

# The process of this prefix whose command line names the program (other
# prefixes on the machine may run the same programs).
pid_of() {
  local pid
  for pid in $(pgrep -f "$1" || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$prefix"; then
      echo "$pid"
      return
    fi
  done
}

# utime + stime of a process, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
status_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

monitor=$(pid_of 'karumoa\.exe')
server=$(pid_of 'wineserver')
if [ -z "$monitor" ] || [ -z "$server" ]; then
  echo "karumoa.exe or its wine server not found" >&2
  exit 1
fi
hz=$(getconf CLK_TCK)
monitor_start=$(ticks "$monitor")
server_start=$(ticks "$server")
started=$(date +%s.%N)
sleep "$seconds"
monitor_end=$(ticks "$monitor")
server_end=$(ticks "$server")
elapsed=$(echo "$(date +%s.%N) - $started" | bc)

report() {  # label, ticks used
  local ms
  ms=$(echo "$2 * 1000 / $hz" | bc)
  printf '  %-28s %6d ms  (%s %% of one processor)\n' "$1" "$ms" "$(echo "scale=3; $ms / 10 / $elapsed" | bc)"
}
printf 'Resident monitor, idle for %.1f s (clock tick %d ms):\n' "$elapsed" "$((1000 / hz))"
report "karumoa.exe processor time" $((monitor_end - monitor_start))
report "wine server processor time" $((server_end - server_start))
printf '  %-28s %6d KB\n' "working set (VmRSS)" "$(status_kb "$monitor" VmRSS)"
printf '  %-28s %6d KB\n' "private (RssAnon)" "$(status_kb "$monitor" RssAnon)"
printf '  %-28s %6d KB\n' "peak working set (VmHWM)" "$(status_kb "$monitor" VmHWM)"
printf '  %-28s %6d\n' "threads" "$(status_kb "$monitor" Threads)"

jwine "$build/bin/MonitorDemo.exe" stop >/dev/null
wait
