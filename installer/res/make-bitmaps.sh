#!/bin/bash
# Regenerates the picture on the left of setup's finish pages (164x314, the
# size the wizard expects) from a simple drawing: the suite's mark, as on
# the monitor's icon, on a blue band with the product's name (ImageMagick and
# the IPA Gothic font). The .bmp is kept in the repository; run this only
# after changing the drawing here.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The mark: a rounded tile with the katakana "カ", white-edged on the band.
convert -size 112x112 xc:none \
  -fill white -draw "roundrectangle 0,0 111,111 26,26" \
  -fill '#2f6fd0' -draw "roundrectangle 6,6 105,105 22,22" \
  -fill '#1f4fa0' -draw "roundrectangle 6,56 105,105 22,22" -draw "rectangle 6,56 105,80" \
  -font "$font" -fill white -pointsize 76 -gravity center -annotate +0+2 "カ" "$work/mark.png"

convert -size 164x314 gradient:'#3a7ad8'-'#12306a' \
  "$work/mark.png" -gravity north -geometry +0+40 -composite \
  -font "$font" -fill white -pointsize 26 -gravity north -annotate +0+172 "カルモア" \
  -fill '#c8d8f0' -pointsize 12 -annotate +0+212 "Quorvane Inc." \
  -type TrueColor BMP3:wizard.bmp
