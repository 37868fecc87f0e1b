#!/bin/bash
# Builds everything and runs every test under Wine in a fresh scratch prefix,
# on a virtual X screen. Extra arguments go to ctest (for example -R Ini).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure "$@"
