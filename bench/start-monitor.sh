# Sourced by the benchmarks of the resident monitor, after they set root,
# build and bench_name: a scratch prefix prepared as for the demo (backup
# disk D:, the demo folder protected, immediate backup on), karumoa.exe
# started in it and its start-up copy pass left to end. Defines prefix and
# jwine; the prefix's wine server is ended when the script exits.

# The tray icon needs a display; without one, run on a virtual screen.
if [ -z "${DISPLAY:-}" ]; then
  "$root/scripts/setup-deps.sh" >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

"$root/scripts/build.sh" >/dev/null
prefix=$build/bench/$bench_name-prefix
drives=$build/bench/$bench_name-drives
"$root/tests/harness/prefix.sh" create "$prefix" "$drives" </dev/null >/dev/null 2>&1
export WINEPREFIX=$prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
jwine() { env LC_ALL=ja_JP.UTF-8 wine "$@"; }
trap '"$root/tests/harness/prefix.sh" stop "$prefix" "$drives" </dev/null >/dev/null 2>&1' EXIT

# Quiet unless a wait runs out; then its message says what was missed.
quiet() { local out; out=$("$@") || { echo "$out" >&2; return 1; }; }
jwine "$build/bin/MonitorDemo.exe" mark >/dev/null
jwine "$build/bin/MonitorDemo.exe" prepare 'D:\' >/dev/null
jwine "$build/bin/karumoa.exe" /S </dev/null >/dev/null 2>&1 &
quiet jwine "$build/bin/MonitorDemo.exe" wait
quiet jwine "$build/bin/MonitorDemo.exe" settle
