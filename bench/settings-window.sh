#!/bin/bash
# The settings window's opening with a large user's data, in a scratch Wine
# prefix of its own (bench/large-user.sh: My Documents of 100,000 files in
# 1,000 folders, a mail store of 300 folders, both protected):
#
#   bench/settings-window.sh [RUNS]     (default 5)
#
# From the tray (the double click on the icon, which is its menu's 設定),
# RUNS times in one monitor, each closed with キャンセル; then RUNS starts
# of the monitor with "/SETUP", as the setup wizard ends. For each: the time
# until the window is painted (it and every control), until the folder tree
# is filled and until the size figures are in, and the longest time its
# thread did not answer meanwhile, with the load average; then the medians.
# Goals: painted within 300 ms, no pause of 100 ms or more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-5}
bench_name=settings-window
# shellcheck source=large-user.sh
source "$root/bench/large-user.sh"
probe settings "$runs"
probe setup "$runs"
