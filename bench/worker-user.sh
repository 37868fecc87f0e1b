# The copy worker's world for a benchmark, sourced with $root and $bench set:
# a scratch Wine prefix in $bench/prefix (stopped and its drives removed on
# exit) and the user alice with D: as her backup disk. Defines jwine (wine
# quietly, in Japanese), $data (the data folder with alice.ini and the
# spool), $user (her user backup folder) and spool NAME WINDOWS-PATH (a
# folder entry as the monitor writes it).
drives=$bench/drives
export WINEPREFIX=$bench/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
jwine() { env LC_ALL=ja_JP.UTF-8 wine "$@" </dev/null >/dev/null 2>&1; }

echo "Preparing a Wine prefix in $WINEPREFIX ..."
"$root/tests/harness/prefix.sh" create "$WINEPREFIX" "$drives"
trap '"$root/tests/harness/prefix.sh" stop "$WINEPREFIX" "$drives"; rm -rf "$drives"' EXIT

maker='HKCU\Software\Quorvane Inc.\karumoa'
for value in 'AppData=C:\bench-appdata' INIFName=alice 'BackID={bench-identity}' 'WMID={bench-channel}' 'OSVersion=5,1'; do
  jwine reg add "$maker" /v "${value%%=*}" /d "${value#*=}" /f
done
data="$WINEPREFIX/drive_c/bench-appdata/Quorvane Inc/karumoa"
user="$drives/d/karumoa/alice"
mkdir -p "$data/spool" "$user"
printf '[Main]\r\nBackupFolder=D:\\\r\nTransferInfo=1\r\n' >"$data/alice.ini"
printf '{bench-identity}\r\n5,1\r\n' >"$drives/d/karumoa/alice.BID"

spool() { printf '%s\r\n' "$2" >"$data/spool/$1.alice"; }
