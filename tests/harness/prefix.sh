#!/bin/bash
# Scratch Wine prefix for one test or demo run.
#
#   prefix.sh create PREFIX DRIVES   new prefix, Japanese locale and fonts, extra drives
#   prefix.sh stop PREFIX [DRIVES]   end its wine server and release the small disk
#
# Extra drives (letter, Wine drive type, folder below DRIVES):
#   D: hd      d/        second fixed disk (the usual backup disk)
#   E: hd      e/        third fixed disk
#   F: floppy  f/        removable disk with a medium
#   G: floppy  g/ (none) removable drive without a medium
#   H: cdrom   h/        CD-ROM
#   N: network n/        network drive
#   T: hd      t/        small disk (a 4 MB tmpfs when run as root) for disk-full cases
# Drive types are read when the wine server starts; tests re-point the folders
# of the letters while it runs (see TestSupport.h).
set -euo pipefail

cmd=$1
export WINEPREFIX=$2
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Code page 932 comes from the locale of each Wine process; bash itself must
# not take LC_ALL (the glibc locale is not installed), so pass it through env.
jwine() { env LC_ALL=ja_JP.UTF-8 wine "$@"; }

case "$cmd" in
create)
  drives=$3
  wineserver -k 2>/dev/null || true
  if mountpoint -q "$drives/t" 2>/dev/null; then umount "$drives/t" || true; fi
  rm -rf "$WINEPREFIX" "$drives"
  mkdir -p "$drives"/{d,e,f,h,n,t}
  if [ "$(id -u)" = 0 ]; then mount -t tmpfs -o size=4m karumoa-t "$drives/t" || true; fi

  env LC_ALL=ja_JP.UTF-8 wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w

  for letter in d e f g h n t; do ln -sfn "$drives/$letter" "$WINEPREFIX/dosdevices/$letter:"; done
  # Wine links the user's shell folders (My Documents among them) to the
  # host's home: a program walking them would walk the host. Empty folders
  # of the prefix's own instead.
  for link in "$WINEPREFIX"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos}; do
    if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
  done
  reg=$(mktemp --suffix=.reg)
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"MS UI Gothic"="IPAGothic"
"MS Shell Dlg"="IPAGothic"
"MS Shell Dlg 2"="IPAGothic"
"Tahoma"="IPAGothic"
"MS PGothic"="IPAPGothic"
"MS Gothic"="IPAGothic"
"ＭＳ Ｐゴシック"="IPAPGothic"
"ＭＳ ゴシック"="IPAGothic"

[HKEY_LOCAL_MACHINE\Software\Wine\Drives]
"d:"="hd"
"e:"="hd"
"f:"="floppy"
"g:"="floppy"
"h:"="cdrom"
"n:"="network"
"t:"="hd"
REG
  jwine regedit /S "$(winepath -w "$reg" 2>/dev/null)" </dev/null >/dev/null 2>&1
  rm -f "$reg"
  wineserver -k 2>/dev/null || true
  wineserver -w
  # Keep one server for the whole run; start the services detached so they
  # never hold the pipes of a program whose output is captured.
  wineserver -p </dev/null >/dev/null 2>&1
  jwine cmd /c exit </dev/null >/dev/null 2>&1
  ;;
stop)
  wineserver -k 2>/dev/null || true
  if [ -n "${3:-}" ] && mountpoint -q "$3/t" 2>/dev/null; then umount "$3/t" || true; fi
  ;;
*)
  echo "usage: $0 create PREFIX DRIVES | stop PREFIX [DRIVES]" >&2
  exit 2
  ;;
esac
