#!/bin/bash
# The setup wizard with a large user's data, in a scratch Wine prefix of its
# own (bench/large-user.sh: My Documents of 100,000 files in 1,000 folders;
# WizardBench.exe adds a mail store of 300 folders):
#
#   bench/wizard-analysis.sh [RUNS]     (default 3)
#
# Starts Plandor.exe RUNS times, times its first page until it is painted,
# presses Next (the automatic run) and times the analysis page until it is
# painted and until the analysis has chosen its page; prints the longest time
# the wizard's thread did not answer before the press and during the
# analysis (with the status line at that moment), with the load average, then
# the medians and the status texts seen on the way. A last run presses
# キャンセル while My Documents is being measured and prints how soon the
# window is gone and the process has ended.
# Goals: painted within 300 ms, no pause of 100 ms or more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
runs=${1:-3}
bench_name=wizard-analysis
bench_target=WizardBench
# shellcheck source=large-user.sh
source "$root/bench/large-user.sh"
env LC_ALL=ja_JP.UTF-8 wine "$build/tests/bin/WizardBench.exe" 'E:\My Documents' "$runs" </dev/null
