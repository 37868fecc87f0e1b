#!/bin/bash
# Regenerates the monitor's icons from simple drawings (ImageMagick and the
# IPA Gothic font). The .ico files are kept in the repository; run this only
# after changing a drawing here.
set -euo pipefail
cd "$(dirname "$0")"
source ../../scripts/icon-drawing.sh

bang=(-font "$font" -fill white -pointsize 200 -gravity center -annotate +0+4 "!")
tile '#9a9a9a' '#7a7a7a'; grey=("${tileArgs[@]}")
tile '#d03030' '#a02020'; red=("${tileArgs[@]}")
tile '#f0b020' '#c08010'; amber=("${tileArgs[@]}")

icon karumoa    "${mark[@]}"
# Tray: monitoring (green dot), stopped (grey tile), copying (orange arrow), attention (red and amber frames).
icon tray-watch "${mark[@]}" -fill '#2fbf4f' -stroke white -strokewidth 10 -draw "circle 196,196 196,246"
icon tray-stop  "${grey[@]}" "${glyph[@]}"
icon tray-copy  "${mark[@]}" -fill '#ff9a1f' -stroke white -strokewidth 10 \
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
icon pn-folders "${foldersPicture[@]}"
icon pn-browser "${browserPicture[@]}"
icon pn-mail    "${mailPicture[@]}"

# The optimizer's row states: working, done, failed.
icon opt-working -fill '#ff9a1f' -stroke '#b06010' -strokewidth 10 -draw "polygon 56,40 216,128 56,216"
icon opt-done    -fill none -stroke '#1f9f3f' -strokewidth 44 -draw "polyline 36,132 104,204 224,60"
icon opt-failed  -fill '#d03030' -draw "circle 128,128 128,16" \
                 -stroke white -strokewidth 32 -draw "line 80,80 176,176" -draw "line 176,80 80,176"
