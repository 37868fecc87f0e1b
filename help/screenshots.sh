#!/bin/bash
# Regenerates the pictures of the help file from the suite's own windows:
#
#   help/screenshots.sh [NAME...]   every picture, or the named ones
#
# Builds what it needs, makes a scratch Wine prefix as the tests do (on a
# virtual screen when there is no display) and lets tests/help/HelpScreens.cpp
# bring each window up and take it into help/karumoa/images/; a new picture is
# one entry of its kPictures. The tray icons are converted from the monitor's
# own icon files. Windows still being built have no entry yet: their pictures
# are left out rather than drawn by hand.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
images=$root/help/karumoa/images

if [ -z "${DISPLAY:-}" ]; then
  "$root/scripts/setup-deps.sh"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
[ -f "$build/CMakeCache.txt" ] || "$root/scripts/build.sh"
cmake --build "$build" -j2 --target HelpScreens

prefix=$build/help-shots-prefix
drives=$build/help-shots-drives
"$root/tests/harness/prefix.sh" create "$prefix" "$drives"
trap '"$root/tests/harness/prefix.sh" stop "$prefix" "$drives"' EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all
# No window manager runs on the virtual screen: Wine draws the title bars
# itself, and its caption buttons need the Marlett font in the prefix.
env LC_ALL=ja_JP.UTF-8 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
# The prefix's shell folders link to the host's home; the pictures get empty
# ones of their own, and the folder trees do not show Wine's own "/".
for link in "$prefix"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos}; do
  if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done
env LC_ALL=ja_JP.UTF-8 wine reg delete \
  'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Desktop\Namespace\{9D20AAE8-0625-44B0-9CA7-71889C2254D9}' \
  /f >/dev/null 2>&1 || true
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
export KARUMOA_BIN=$build/bin KARUMOA_TEST_DRIVES=$drives KARUMOA_TEST_OUTPUT=$build/help-shots-output
export WINEPATH="Z:${KARUMOA_BIN//\//\\}"
mkdir -p "$images" "$KARUMOA_TEST_OUTPUT"

status=0
env LC_ALL=ja_JP.UTF-8 wine "$build/tests/bin/HelpScreens.exe" "Z:${images//\//\\}" "$@" || status=1

# The tray icon's pictures, at 32 x 32. No time stamps in the files, so an
# unchanged picture stays the same file.
for icon in tray-watch tray-stop tray-copy tray-alert1 tray-alert2; do
  convert "$root/monitor/res/$icon.ico[2]" -strip -define png:exclude-chunks=date,time "$images/$icon.png"
done
exit $status
