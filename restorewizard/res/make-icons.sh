#!/bin/bash
# Regenerates the restore wizard's icons from simple drawings (ImageMagick and
# the IPA Gothic font). The .ico files are kept in the repository; run this
# only after changing a drawing here.
set -euo pipefail
cd "$(dirname "$0")"
source ../../scripts/icon-drawing.sh

# The suite's mark (a rounded tile with "カ") with a green arrow turning back: restoring.
icon mendaro "${mark[@]}" -gravity northwest \
             -fill '#2fbf4f' -stroke white -strokewidth 10 -draw "polygon 136,196 196,136 196,176 246,176 246,216 196,216 196,256"

# Group pictures: mail, browser, folders and files, network.
icon grp-mail    "${mailPicture[@]}"
icon grp-browser "${browserPicture[@]}"
icon grp-folders "${foldersPicture[@]}"
icon grp-network -fill '#b0b8c4' -stroke '#5a6a80' -strokewidth 8 -draw "rectangle 24,40 136,120" -draw "rectangle 120,136 232,216" \
                 -fill none -stroke '#2f6fd0' -strokewidth 12 -draw "polyline 80,120 80,176 120,176"

# Result list states: running, done, failed.
icon st-run    -fill '#ff9a1f' -stroke '#c06a00' -strokewidth 10 -draw "polygon 64,40 216,128 64,216"
icon st-done   -fill '#2fbf4f' -stroke '#1f7f2f' -strokewidth 8 -draw "circle 128,128 128,16" \
               -fill none -stroke white -strokewidth 26 -draw "polyline 72,132 112,172 188,88"
icon st-failed -fill '#d03030' -stroke '#a02020' -strokewidth 8 -draw "circle 128,128 128,16" \
               -stroke white -strokewidth 26 -draw "line 84,84 172,172" -draw "line 172,84 84,172"
