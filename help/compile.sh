#!/bin/bash
# Compiles one help project into a CHM file:
#   help/compile.sh SOURCE_FOLDER PROJECT.hhp OUTPUT.chm WORK_FOLDER
#
# The sources are kept in UTF-8 so that they read well in the repository.
# The Windows help viewer reads the contents, the index and the title in the
# code page of the file's language (Japanese, 932), so every text file is
# converted to Shift-JIS in a work copy, with its charset declaration changed
# to match, before chmcmd compiles it. chmcmd's binary index would store the
# Shift-JIS keywords as if they were UTF-8 (every byte a "?"), so the projects
# turn it off and the viewer reads the index file itself.
# Any warning of chmcmd (a missing file, a link to nothing) fails the build.
set -euo pipefail
source=$1 project=$2 output=$3 work=$4

rm -rf "$work"
mkdir -p "$work"
cp -r "$source"/. "$work"/
# One style sheet for both files.
cp "$(dirname "$0")/style.css" "$work"/
while IFS= read -r -d '' file; do
  sed 's/charset=UTF-8/charset=Shift_JIS/I' "$file" | iconv -f UTF-8 -t CP932 >"$file.sjis"
  mv "$file.sjis" "$file"
done < <(find "$work" -type f \( -iname '*.html' -o -iname '*.hhc' -o -iname '*.hhk' -o -iname '*.hhp' -o -iname '*.css' \) -print0)

log=$work/chmcmd.log
compiled=$(sed -n 's/^Compiled file=//p' "$work/$project" | tr -d '\r')
if ! (cd "$work" && chmcmd "$project") >"$log" 2>&1 || grep -qiE '^(warning|error)' "$log"; then
  cat "$log" >&2
  echo "help: $project did not compile cleanly" >&2
  exit 1
fi
mkdir -p "$(dirname "$output")"
mv "$work/$compiled" "$output"
