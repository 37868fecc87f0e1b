# Sourced by the benchmarks of the windows' answers (settings-window.sh,
# monitor-start.sh, restore-wizard.sh, wizard-analysis.sh), after they set
# root, build, bench_name and, when it is not OpeningBench, the measuring
# program bench_target. Builds it and the programs it measures; makes the large user's My Documents,
# 100,000 files of 1 KB a hundred to a folder (1,000 folders; sparse, kept in
# build/bench/mydocs for the next run); and a scratch prefix in which it is
# E:\My Documents. Defines probe, which runs OpeningBench.exe there (it adds
# a mail store of 300 folders and the settings protecting both, and prints
# the load average beside every figure).

# The windows and the tray icon need a display.
if [ -z "${DISPLAY:-}" ]; then
  "$root/scripts/setup-deps.sh" >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

[ -f "$build/CMakeCache.txt" ] || "$root/scripts/build.sh" >/dev/null
cmake --build "$build" -j2 --target "${bench_target:-OpeningBench}" >/dev/null

my_documents=$build/bench/mydocs/100000
if [ ! -f "$my_documents.done" ]; then
  echo "Making a My Documents of 100,000 files in 1,000 folders in $my_documents ..."
  rm -rf "$my_documents"
  mkdir -p "$my_documents"
  awk -v dir="$my_documents" 'BEGIN { for (f = 0; f < 1000; f++) print dir "/資料" f }' | xargs -d '\n' mkdir -p
  awk -v dir="$my_documents" 'BEGIN { for (i = 0; i < 100000; i++) print dir "/資料" int(i / 100) "/文書" i ".txt" }' |
    xargs -d '\n' truncate -s 1024
  touch "$my_documents.done"
fi

prefix=$build/bench/$bench_name-prefix
drives=$build/bench/$bench_name-drives
"$root/tests/harness/prefix.sh" create "$prefix" "$drives" </dev/null >/dev/null 2>&1
trap '"$root/tests/harness/prefix.sh" stop "$prefix" "$drives" </dev/null >/dev/null 2>&1' EXIT
ln -sfn "$my_documents" "$drives/e/My Documents"
# Xvfb has no window manager, and Wine waits up to 2 s for one to acknowledge
# every window with a caption it hides (the wait window closing, the settings
# window going back to the tray): a wait of this screen, not of the programs,
# which neither Windows nor a desktop with a window manager has. So Wine leaves
# window management alone here (its "Managed" setting).
WINEPREFIX=$prefix WINEDEBUG=-all env LC_ALL=ja_JP.UTF-8 \
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1

export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG_BENCH:--all} KARUMOA_BIN=$build/bin KARUMOA_TEST_DRIVES=$drives
export KARUMOA_TEST_OUTPUT=$build/bench/$bench_name-output
export WINEPATH="Z:${KARUMOA_BIN//\//\\}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
mkdir -p "$KARUMOA_TEST_OUTPUT"
probe() { env LC_ALL=ja_JP.UTF-8 wine "$build/tests/bin/OpeningBench.exe" "$1" 'E:\My Documents' "${@:2}" </dev/null; }
