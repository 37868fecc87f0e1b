#!/bin/bash
# Checks the compiled help files against their sources:
#   check-chm.sh HELP_SOURCE_FOLDER PROGRAM_FOLDER PROJECT_VERSION
#
# Each CHM is taken apart with the distribution's CHM tools (libchm-bin) and
# must hold every page, image, style sheet, the contents and the index of its
# sources, with the same text (the files are stored in Shift-JIS, the sources
# are UTF-8), name the Japanese language (0x411) and carry its title in
# Shift-JIS. Every page must be reachable from the contents, every link of
# the contents, the index and the pages must lead to a stored file, and the
# version-upgrade help must describe the project's version.
set -uo pipefail
help=$1 bin=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Value of KEY= in the [OPTIONS] of a project file.
option() { sed -n "s/^$2=//p" "$1" | head -n 1 | tr -d '\r'; }

# Hex dump without line breaks.
hexdump_flat() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# Records of #SYSTEM: a 4-byte version, then code (2 bytes), length (2) and data.
# Prints "code hexdata" per record.
system_records() {
  local hex pos=8 code len
  hex=$(hexdump_flat "$1")
  while [ $((pos + 8)) -le ${#hex} ]; do
    code=$((16#${hex:pos+2:2}${hex:pos:2}))
    len=$((16#${hex:pos+6:2}${hex:pos+4:2}))
    echo "$code ${hex:pos+8:len*2}"
    pos=$((pos + 8 + len * 2))
  done
}

# Local targets of a sitemap file (contents or index), one per line.
sitemap_targets() { grep -io '<param name="Local" value="[^"]*"' "$1" | sed 's/.*value="//; s/"$//'; }

# Local targets of src= and href= in a page (no scheme, no anchor-only link).
page_targets() {
  grep -ioE '(src|href)="[^"]*"' "$1" | sed -E 's/^[^"]*"//; s/"$//; s/#.*//' |
    grep -vE '^$|^[a-z]+:' || true
}

check_project() {
  local name=$1 source=$help/$1 chm=$bin/$1.chm out=$work/$1
  local hhp=$source/$1.hhp
  echo "== $name.chm"
  if [ ! -f "$chm" ]; then fail "$chm is missing"; return; fi
  mkdir -p "$out"
  if ! extract_chmLib "$chm" "$out" >/dev/null; then fail "extract_chmLib cannot read $chm"; return; fi

  # The sources that must be stored: the project's files but its project file, and the style sheet.
  local -a files=()
  while IFS= read -r -d '' f; do files+=("${f#"$source"/}"); done \
    < <(find "$source" -type f ! -name "$name.hhp" -print0 | sort -z)
  files+=(style.css)
  local contents index
  contents=$(option "$hhp" "Contents file")
  index=$(option "$hhp" "Index file")
  for must in "$contents" "$index"; do
    [ -n "$must" ] && [ -f "$source/$must" ] || fail "$name: the project names no contents or index file ($must)"
  done

  local rel src got
  for rel in "${files[@]}"; do
    src=$source/$rel
    [ "$rel" = style.css ] && src=$help/style.css
    got=$out/$rel
    if [ ! -f "$got" ]; then fail "$name: $rel is not in the CHM"; continue; fi
    case "${rel,,}" in
      *.html | *.htm | *.hhc | *.hhk | *.css)
        if ! iconv -f CP932 -t UTF-8 "$got" >"$work/decoded" 2>/dev/null; then
          fail "$name: $rel is not Shift-JIS text"
          continue
        fi
        grep -qi 'charset=UTF-8' "$got" && fail "$name: $rel still declares UTF-8"
        sed -i 's/charset=Shift_JIS/charset=UTF-8/I' "$work/decoded"
        cmp -s "$work/decoded" "$src" || fail "$name: $rel differs from its source"
        ;;
      *) cmp -s "$got" "$src" || fail "$name: $rel differs from its source" ;;
    esac
  done

  # Every page is in the contents; every link leads to a stored file.
  local page target
  for rel in "${files[@]}"; do
    case "${rel,,}" in *.html | *.htm) ;; *) continue ;; esac
    sitemap_targets "$source/$contents" | grep -qxF "$rel" || fail "$name: $rel is not in the contents"
    while IFS= read -r target; do
      page=$(dirname "$rel")/$target
      [ -f "$out/$page" ] || fail "$name: $rel links to $target, which is not in the CHM"
    done < <(page_targets "$source/$rel")
  done
  for sitemap in "$contents" "$index"; do
    local count=0
    while IFS= read -r target; do
      count=$((count + 1))
      [ -f "$out/$target" ] || fail "$name: $sitemap names $target, which is not in the CHM"
    done < <(sitemap_targets "$source/$sitemap")
    [ "$count" -gt 0 ] || fail "$name: $sitemap has no entries"
  done

  # The viewer reads the index file itself: a binary index would hold the
  # Shift-JIS keywords as garbage.
  [ -e "$out/\$WWKeywordLinks/BTree" ] && fail "$name: the CHM has a binary index"

  # Language and title as the viewer reads them.
  local lcid="" title_hex="" want_hex
  while read -r code data; do
    case $code in
      3) title_hex=${data%00} ;;
      4) lcid=${data:0:8} ;;
    esac
  done < <(system_records "$out/#SYSTEM")
  [ "$lcid" = 11040000 ] || fail "$name: language is $lcid, not Japanese (0x411)"
  want_hex=$(printf %s "$(option "$hhp" Title)" | iconv -f UTF-8 -t CP932 | od -An -v -tx1 | tr -d ' \n')
  [ -n "$want_hex" ] && [ "$title_hex" = "$want_hex" ] || fail "$name: the title is not the project's title in Shift-JIS"
}

for project in karumoa vup; do check_project "$project"; done

# The version-upgrade help describes this version.
if ! grep -rqF "バージョン $version" "$help/vup"; then
  fail "vup: no page describes version $version"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s)"
  exit 1
fi
echo "both help files match their sources"
