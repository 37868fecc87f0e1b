#!/bin/bash
# Regenerates the restore wizard's icons from simple drawings (ImageMagick and
# the IPA Gothic font). The .ico files are kept in the repository; run this
# only after changing a drawing here.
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

# The suite's mark (a rounded tile with "カ") with a green arrow turning back: restoring.
icon mendaro -fill '#2f6fd0' -draw "roundrectangle 16,16 240,240 48,48" \
             -fill '#1f4fa0' -draw "roundrectangle 16,128 240,240 48,48" -draw "rectangle 16,128 240,180" \
             -font "$font" -fill white -pointsize 190 -gravity center -annotate +0+4 "カ" -gravity northwest \
             -fill '#2fbf4f' -stroke white -strokewidth 10 -draw "polygon 136,196 196,136 196,176 246,176 246,216 196,216 196,256"

# Group pictures: mail, browser, folders and files, network.
icon grp-mail    -fill white -stroke '#5a6a80' -strokewidth 10 -draw "rectangle 24,64 232,200" \
                 -fill none -draw "polyline 24,64 128,148 232,64"
icon grp-browser -fill '#2f8fe0' -stroke '#1f5fa0' -strokewidth 8 -draw "circle 128,128 128,24" \
                 -fill none -stroke white -strokewidth 10 -draw "ellipse 128,128 40,100 0,360" -draw "line 32,128 224,128"
icon grp-folders -fill '#e0a830' -stroke '#a07010' -strokewidth 8 -draw "polygon 24,56 104,56 128,80 232,80 232,216 24,216" \
                 -fill '#f8cc60' -draw "polygon 24,104 232,104 232,216 24,216"
icon grp-network -fill '#b0b8c4' -stroke '#5a6a80' -strokewidth 8 -draw "rectangle 24,40 136,120" -draw "rectangle 120,136 232,216" \
                 -fill none -stroke '#2f6fd0' -strokewidth 12 -draw "polyline 80,120 80,176 120,176"

# Result list states: running, done, failed.
icon st-run    -fill '#ff9a1f' -stroke '#c06a00' -strokewidth 10 -draw "polygon 64,40 216,128 64,216"
icon st-done   -fill '#2fbf4f' -stroke '#1f7f2f' -strokewidth 8 -draw "circle 128,128 128,16" \
               -fill none -stroke white -strokewidth 26 -draw "polyline 72,132 112,172 188,88"
icon st-failed -fill '#d03030' -stroke '#a02020' -strokewidth 8 -draw "circle 128,128 128,16" \
               -stroke white -strokewidth 26 -draw "line 84,84 172,172" -draw "line 172,84 84,172"
