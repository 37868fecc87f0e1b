#!/bin/bash
# Shows the compiled help files as a reader sees them, without Wine's help
# viewer (it needs an HTML engine these machines lack): takes both CHM files
# apart with extract_chmLib and screenshots every page in headless Chromium,
# together with a page each that draws the contents and the index as the
# viewer's tabs list them (their titles read from the Shift-JIS files).
#
#   help/preview.sh [OUTPUT_FOLDER]   default: build/help-preview
#
# Run on demand, not by the tests. Installs chromium when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_BUILD_DIR:-$root/build}
out=${1:-$build/help-preview}

if ! command -v chromium >/dev/null; then
  sudo_cmd=""
  [ "$(id -u)" = 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq chromium >/dev/null
fi
"$root/scripts/setup-deps.sh"
[ -f "$build/CMakeCache.txt" ] || "$root/scripts/build.sh"
cmake --build "$build" --target KarumoaHelp >/dev/null

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
rm -rf "$out"
mkdir -p "$out/shots"

# page FILE SHOT: one screenshot of a page, cut to its content.
page() {
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" --hide-scrollbars \
    --window-size=900,6000 --screenshot="$2" "file://$1" >/dev/null 2>&1
  convert "$2" -trim +repage -bordercolor white -border 16 "$2"
}

# sitemap FILE TITLE: a page listing a contents or index file's entries, indented by level.
sitemap() {
  printf '<html lang="ja"><head><meta charset="UTF-8"><title>%s</title></head><body style="font-family:sans-serif">\n' "$2"
  printf '<h3>%s</h3>\n' "$2"
  iconv -f CP932 -t UTF-8 "$1" | awk '
    /<UL>/ { depth++ }
    /<\/UL>/ { depth-- }
    /name="Name"/ {
      sub(/.*value="/, ""); sub(/".*/, "")
      printf "<div style=\"margin-left:%dem\">%s</div>\n", (depth - 1) * 2, $0
    }'
  printf '</body></html>\n'
}

for name in karumoa vup; do
  extracted=$out/$name
  extract_chmLib "$build/bin/$name.chm" "$extracted" >/dev/null
  hhc=$(ls "$extracted"/*.hhc)
  hhk=$(ls "$extracted"/*.hhk)
  sitemap "$hhc" "$name.chm 目次" >"$out/$name-contents.html"
  sitemap "$hhk" "$name.chm キーワード" >"$out/$name-index.html"
  page "$out/$name-contents.html" "$out/shots/$name-0-contents.png"
  page "$out/$name-index.html" "$out/shots/$name-0-index.png"
  for file in "$extracted"/*.html; do
    page "$file" "$out/shots/$name-$(basename "$file" .html).png"
  done
done
echo "Screenshots: $out/shots"
ls "$out/shots"
