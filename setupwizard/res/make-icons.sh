#!/bin/bash
# Regenerates the setup wizard's icon from a simple drawing (ImageMagick and
# the IPA Gothic font): the suite's blue tile with "カ" and a gold star, the
# wizard's mark. The .ico file is kept in the repository; run this only after
# changing the drawing here.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 256x256 xc:none \
  -fill '#2f6fd0' -draw "roundrectangle 16,16 240,240 48,48" \
  -fill '#1f4fa0' -draw "roundrectangle 16,128 240,240 48,48" -draw "rectangle 16,128 240,180" \
  -font "$font" -fill white -pointsize 190 -gravity center -annotate +0+4 "カ" \
  -stroke '#c08010' -strokewidth 8 -fill '#ffd040' \
  -draw "polygon 196,120 210,158 250,160 218,184 230,224 196,200 162,224 174,184 142,160 182,158" \
  "$work/plandor.png"
for s in 16 24 32 48; do convert "$work/plandor.png" -resize ${s}x${s} "$work/plandor-$s.png"; done
convert "$work/plandor-16.png" "$work/plandor-24.png" "$work/plandor-32.png" "$work/plandor-48.png" plandor.ico
