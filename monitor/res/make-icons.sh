#!/bin/bash
# Regenerates the monitor's icons from simple drawings (ImageMagick and the
# IPA Gothic font). The .ico files are kept in the repository; run this only
# after changing a drawing here.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# icon NAME DRAW-ARGS... : draws on a 256x256 transparent canvas, writes NAME.ico (16, 24, 32, 48).
icon() {
  local name=$1
  shift
  convert -size 256x256 xc:none "$@" "$work/$name.png"
  for s in 16 24 32 48; do convert "$work/$name.png" -resize ${s}x${s} "$work/$name-$s.png"; done
  convert "$work/$name-16.png" "$work/$name-24.png" "$work/$name-32.png" "$work/$name-48.png" "$name.ico"
}

# The suite's mark: a rounded tile with the katakana "カ".
tile() { # top colour, bottom colour
  tileArgs=(-fill "$1" -draw "roundrectangle 16,16 240,240 48,48"
            -fill "$2" -draw "roundrectangle 16,128 240,240 48,48" -draw "rectangle 16,128 240,180")
}
glyph=(-font "$font" -fill white -pointsize 190 -gravity center -annotate +0+4 "カ")
bang=(-font "$font" -fill white -pointsize 200 -gravity center -annotate +0+4 "!")
tile '#2f6fd0' '#1f4fa0'; blue=("${tileArgs[@]}")
tile '#9a9a9a' '#7a7a7a'; grey=("${tileArgs[@]}")
tile '#d03030' '#a02020'; red=("${tileArgs[@]}")
tile '#f0b020' '#c08010'; amber=("${tileArgs[@]}")

icon karumoa    "${blue[@]}" "${glyph[@]}"
# Tray: monitoring (green dot), stopped (grey tile), copying (orange arrow), attention (red and amber frames).
icon tray-watch "${blue[@]}" "${glyph[@]}" -fill '#2fbf4f' -stroke white -strokewidth 10 -draw "circle 196,196 196,246"
icon tray-stop  "${grey[@]}" "${glyph[@]}"
icon tray-copy  "${blue[@]}" "${glyph[@]}" -fill '#ff9a1f' -stroke white -strokewidth 10 \
                -draw "polygon 150,150 246,198 150,246"
icon tray-alert1 "${red[@]}" "${bang[@]}"
icon tray-alert2 "${amber[@]}" "${bang[@]}"

# Settings window pictures: toolbar (0-4) and the four panes.
icon tb-now     -fill '#2fbf4f' -stroke '#1f7f2f' -strokewidth 8 -draw "polygon 64,32 224,128 64,224"
icon tb-option  -fill '#7a8aa0' -stroke '#4a5a70' -strokewidth 8 -draw "circle 128,128 128,40" \
                -fill white -draw "circle 128,128 128,92"
icon tb-wizard  -stroke '#8a5a2a' -strokewidth 24 -draw "line 48,216 160,104" \
                -stroke '#e0a020' -strokewidth 8 -fill '#ffd040' -draw "polygon 176,24 196,76 248,80 206,112 220,164 176,134 132,164 146,112 104,80 156,76"
icon tb-optimize -fill '#2f6fd0' -draw "rectangle 40,160 216,216" -fill '#5f9fef' -draw "rectangle 40,96 216,148" \
                 -fill '#9fcfff' -draw "rectangle 40,32 216,84"
icon tb-help    -fill '#2f6fd0' -draw "circle 128,128 128,16" \
                -font "$font" -fill white -pointsize 190 -gravity center -annotate +0+6 "?"
icon pn-files   -fill white -stroke '#5a6a80' -strokewidth 10 -draw "polygon 56,24 168,24 208,64 208,232 56,232" \
                -stroke '#9aaac0' -strokewidth 8 -draw "line 84,100 180,100" -draw "line 84,140 180,140" -draw "line 84,180 180,180"
icon pn-drive   -fill '#b0b8c4' -stroke '#5a6a80' -strokewidth 10 -draw "roundrectangle 24,84 232,184 16,16" \
                -fill '#2fbf4f' -stroke none -draw "circle 196,134 196,148"
icon pn-folders -fill '#e0a830' -stroke '#a07010' -strokewidth 8 -draw "polygon 24,56 104,56 128,80 232,80 232,216 24,216" \
                -fill '#f8cc60' -draw "polygon 24,104 232,104 232,216 24,216"
icon pn-browser -fill '#2f8fe0' -stroke '#1f5fa0' -strokewidth 8 -draw "circle 128,128 128,24" \
                -fill none -stroke white -strokewidth 10 -draw "ellipse 128,128 40,100 0,360" -draw "line 32,128 224,128"
icon pn-mail    -fill white -stroke '#5a6a80' -strokewidth 10 -draw "rectangle 24,64 232,200" \
                -fill none -draw "polyline 24,64 128,148 232,64"

# The optimizer's row states: working, done, failed.
icon opt-working -fill '#ff9a1f' -stroke '#b06010' -strokewidth 10 -draw "polygon 56,40 216,128 56,216"
icon opt-done    -fill none -stroke '#1f9f3f' -strokewidth 44 -draw "polyline 36,132 104,204 224,60"
icon opt-failed  -fill '#d03030' -draw "circle 128,128 128,16" \
                 -stroke white -strokewidth 32 -draw "line 80,80 176,176" -draw "line 176,80 80,176"
