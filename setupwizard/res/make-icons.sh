#!/bin/bash
# Regenerates the setup wizard's icon from a simple drawing (ImageMagick and
# the IPA Gothic font): the suite's blue tile with "カ" and a gold star, the
# wizard's mark. The .ico file is kept in the repository; run this only after
# changing the drawing here.
set -euo pipefail
cd "$(dirname "$0")"
source ../../scripts/icon-drawing.sh

icon plandor "${mark[@]}" \
  -stroke '#c08010' -strokewidth 8 -fill '#ffd040' \
  -draw "polygon 196,120 210,158 250,160 218,184 230,224 196,200 162,224 174,184 142,160 182,158"
