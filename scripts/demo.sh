#!/bin/bash
# Builds everything and runs the suite's demonstration in a demo Wine prefix
# with a second fixed disk D: as the backup disk: a tour of the support
# library, a silent install with the setup program, a new user's first run
# of the installed suite (the monitor finds no settings file and hands over to
# the setup wizard, whose automatic run is followed page by page, and the
# monitor it starts makes its first backup pass), then the installed
# monitor karumoa.exe protecting a demo folder with immediate backup: it
# starts with its start-up window, sits in the notification area, and a file
# saved in the folder is followed to its copy on D:, before the monitor is
# ended the way its tray menu ends it. Then the demo folder is removed as a
# reinstallation would and the installed restore wizard brings it back, and
# one file is taken out of the backup on its own into a folder of choice.
# Screenshots land in build/demo-output/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}

# The notification area needs a display; without one, run on a virtual screen.
if [ -z "${DISPLAY:-}" ]; then
  "$root/scripts/setup-deps.sh"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

"$root/scripts/build.sh"
prefix=$build/demo-prefix
drives=$build/demo-drives
output=$build/demo-output
mkdir -p "$output"
"$root/tests/harness/prefix.sh" create "$prefix" "$drives"
export WINEPREFIX=$prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
jwine() { env LC_ALL=ja_JP.UTF-8 wine "$@"; }
trap '"$root/tests/harness/prefix.sh" stop "$prefix" "$drives"' EXIT

jwine "$build/bin/KarumoaDemo.exe" 'D:\'
echo
echo "Backup disk D: is $drives/d:"
find "$drives/d" | sed "s|^$drives/d|  D:|"

echo
echo "セットアップ (サイレント インストール)"
setup=$("$root/scripts/package.sh" "$build" 2>"$output/package.log") || { cat "$output/package.log" >&2; exit 1; }
jwine "$setup" /S
jwine "$build/bin/MonitorDemo.exe" installed
monitor='C:\Program Files\Quorvane\karumoa\karumoa.exe'

# The first run: the monitor finds no settings file and, with the destination
# setup chose (or the drive the user picks when setup left none), hands over
# to the setup wizard; its automatic run writes the settings and starts the
# monitor with "/SETUP", whose first pass copies to D:.
echo
echo "カルモア 初回起動と設定ウィザード"
jwine "$build/bin/WizardDemo.exe" prepare 'D:\'
jwine "$monitor" </dev/null >/dev/null 2>&1 &
status=0
if jwine "$build/bin/WizardDemo.exe" run "$output" && jwine "$build/bin/MonitorDemo.exe" settle; then
  echo "  最初のコピーの後の D:"
  find "$drives/d" | sed "s|^$drives/d|    D:|"
else
  status=1
fi
if jwine "$build/bin/MonitorDemo.exe" stop; then wait; else status=1; fi
[ $status -eq 0 ] || exit $status

echo
echo "カルモア 常駐モニター"
jwine "$build/bin/MonitorDemo.exe" prepare 'D:\'
jwine "$monitor" </dev/null >/dev/null 2>&1 &
sleep 1
import -window root "$output/monitor-splash.png" || true
# Each step waits with a time-out of its own and says what it missed.
if jwine "$build/bin/MonitorDemo.exe" wait; then
  echo
  echo "起動時のコピーを待っています"
  if jwine "$build/bin/MonitorDemo.exe" settle; then
    import -window root "$output/monitor-tray.png" || true
    echo "  画面: $output/monitor-splash.png, $output/monitor-tray.png"
    echo
    echo "保護するフォルダにファイルを保存します"
    jwine "$build/bin/MonitorDemo.exe" change || status=1
  else
    status=1
  fi
else
  status=1
fi

echo
echo "Backup disk D: now holds"
find "$drives/d" | sed "s|^$drives/d|  D:|"
echo
# A monitor that does not end is left to the trap, which ends the prefix's wine server.
if jwine "$build/bin/MonitorDemo.exe" stop; then wait; else status=1; fi

# Restore after a reinstallation: the demo folder is gone, the restore wizard
# brings it back from D:; screenshots of both of its pages.
restore_demo() {
  echo
  echo "カルモア 復元ウィザード"
  jwine "$build/bin/RestoreDemo.exe" remove || return 1
  jwine 'C:\Program Files\Quorvane\karumoa\Mendaro.exe' </dev/null >/dev/null 2>&1 &
  local wizard=$!
  jwine "$build/bin/RestoreDemo.exe" open || return 1
  import -window root "$output/restore-wizard-start.png" || true
  jwine "$build/bin/RestoreDemo.exe" run || return 1
  import -window root "$output/restore-wizard-result.png" || true
  echo "  画面: $output/restore-wizard-start.png, $output/restore-wizard-result.png"
  jwine "$build/bin/RestoreDemo.exe" finish || return 1
  wait "$wizard"
  jwine "$build/bin/RestoreDemo.exe" show
}
# One file brought back on its own, as a user who spoiled it would: the
# restore tool's command line takes its newest copy into a folder of choice.
file_demo() {
  echo
  echo "ファイルを 1 つ取り出す"
  local file='C:\デモ\書類\はじめに.txt' folder='C:\デモ\取り出したファイル'
  echo "  Restore.exe /FILE \"$file\" /TO \"$folder\""
  local code=0
  jwine 'C:\Program Files\Quorvane\karumoa\Restore.exe' /FILE "$file" /TO "$folder" </dev/null >/dev/null 2>&1 || code=$?
  echo "  終了コード: $code"
  find "$prefix/drive_c/デモ/取り出したファイル" -type f 2>/dev/null | sed "s|^$prefix/drive_c|    C:|; s|/|\\\\|g"
  return $code
}
# The same file found in the window ファイルの復元, as a user who does not
# know its folder would look for it.
browse_demo() {
  echo
  echo "ファイルの復元 (Restore.exe /BROWSE)"
  jwine 'C:\Program Files\Quorvane\karumoa\Restore.exe' /BROWSE </dev/null >/dev/null 2>&1 &
  local browser=$!
  jwine "$build/bin/RestoreDemo.exe" browse || return 1
  import -window root "$output/file-browser.png" || true
  echo "  画面: $output/file-browser.png"
  jwine "$build/bin/RestoreDemo.exe" close || return 1
  wait "$browser"
}
if [ $status = 0 ]; then restore_demo || status=1; fi
if [ $status = 0 ]; then file_demo || status=1; fi
if [ $status = 0 ]; then browse_demo || status=1; fi
exit $status
