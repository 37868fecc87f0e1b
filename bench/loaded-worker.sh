# The copy worker with its test hooks, for the benches that set the load it
# reads: sourced with $root and $build set, before worker-user.sh. Builds
# the worker and defines load PERCENT.
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" >/dev/null
grep -q '^KARUMOA_TEST_HOOKS:BOOL=ON' "$build/CMakeCache.txt" ||
  { echo "the build in $build has no test hooks: the load cannot be set" >&2; exit 1; }
cmake --build "$build" -j2 --target Transfer Karumoa >/dev/null
load() { jwine reg add "$maker" /v CPULoad /d "$1" /f; }
