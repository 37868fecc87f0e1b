# Icon drawing shared by the programs' res/make-icons.sh; sourced, not run.
# icon NAME DRAW-ARGS... draws on a 256x256 transparent canvas (ImageMagick and
# the IPA Gothic font) and writes NAME.ico (16, 24, 32, 48) into the current
# folder. The suite's mark and the pictures more than one program shows are
# given here as drawing arguments, so they stay alike everywhere.
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
iconWork=$(mktemp -d)
trap 'rm -rf "$iconWork"' EXIT

icon() {
  local name=$1
  shift
  convert -size 256x256 xc:none "$@" "$iconWork/$name.png"
  for s in 16 24 32 48; do convert "$iconWork/$name.png" -resize ${s}x${s} "$iconWork/$name-$s.png"; done
  convert "$iconWork/$name-16.png" "$iconWork/$name-24.png" "$iconWork/$name-32.png" "$iconWork/$name-48.png" "$name.ico"
}

# The suite's mark: a rounded tile, lighter at the top, with the katakana "カ".
tile() { # top colour, bottom colour; sets tileArgs
  tileArgs=(-fill "$1" -draw "roundrectangle 16,16 240,240 48,48"
            -fill "$2" -draw "roundrectangle 16,128 240,240 48,48" -draw "rectangle 16,128 240,180")
}
glyph=(-font "$font" -fill white -pointsize 190 -gravity center -annotate +0+4 "カ")
tile '#2f6fd0' '#1f4fa0'; blueTile=("${tileArgs[@]}")
mark=("${blueTile[@]}" "${glyph[@]}")

# Mail, browser and folders, as the settings window's panes and the restore wizard's groups show them.
mailPicture=(-fill white -stroke '#5a6a80' -strokewidth 10 -draw "rectangle 24,64 232,200"
             -fill none -draw "polyline 24,64 128,148 232,64")
browserPicture=(-fill '#2f8fe0' -stroke '#1f5fa0' -strokewidth 8 -draw "circle 128,128 128,24"
                -fill none -stroke white -strokewidth 10 -draw "ellipse 128,128 40,100 0,360" -draw "line 32,128 224,128")
foldersPicture=(-fill '#e0a830' -stroke '#a07010' -strokewidth 8 -draw "polygon 24,56 104,56 128,80 232,80 232,216 24,216"
                -fill '#f8cc60' -draw "polygon 24,104 232,104 232,216 24,216")
