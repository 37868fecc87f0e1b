#!/bin/bash
# The restore wizard's first page with a large user's data, in a scratch Wine
# prefix of its own (bench/large-user.sh: My Documents of 100,000 files in
# 1,000 folders, a mail store of 300 folders; a backup on D: of several items):
#
#   bench/restore-wizard.sh [RUNS]      (default 5)
#
# Starts Mendaro.exe RUNS times as the monitor does and prints the time until
# its first page is painted with the items' boxes ticked, and the longest time
# its thread did not answer from its first window until a second after that,
# with the load average; then the medians. Its longest pause during a restore
# is measured by bench/restore-throughput.sh.
# Goals: painted within 300 ms, no pause of 100 ms or more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-5}
bench_name=restore-wizard
# shellcheck source=large-user.sh
source "$root/bench/large-user.sh"
probe restore "$runs"
