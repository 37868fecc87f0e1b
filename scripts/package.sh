#!/bin/bash
# Builds the setup program karumoa-setup-<version>.exe and prints its path.
#
#   scripts/package.sh             a release build of its own in build-release/
#                                  (no tests, no test hooks); the setup program
#                                  is copied to build/ (or $KARUMOA_BUILD_DIR)
#   scripts/package.sh BUILD_DIR   packages that existing build folder; the
#                                  setup program lands in it
#
# The build's messages go to standard error; standard output is the path alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh" >&2
if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
  output=$build
else
  build=$root/build-release
  output=${KARUMOA_BUILD_DIR:-$root/build}
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKARUMOA_BUILD_TESTS=OFF -DKARUMOA_TEST_HOOKS=OFF >&2
fi
cmake --build "$build" -j"$(nproc)" --target KarumoaSetup >&2
setup=$(sed -n 's/^KARUMOA_SETUP_FILE:INTERNAL=//p' "$build/CMakeCache.txt")
mkdir -p "$output"
cp "$setup" "$output/"
echo "$output/$(basename "$setup")"
