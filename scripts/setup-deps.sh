#!/bin/bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
# fp-utils gives chmcmd, the help compiler; libchm-bin the CHM tools the help test reads with;
# nsis the setup program's compiler with its 64-bit Unicode stubs.
packages=(locales cmake make g++-mingw-w64-x86-64 wine wine64 xvfb xauth fonts-ipafont googletest imagemagick
          fp-utils libchm-bin nsis)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" = 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Wine takes the code page (932) and the encoding of host file names from the
# locale; without the generated ja_JP.UTF-8 locale Japanese file names break.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  sudo_cmd=""
  [ "$(id -u)" = 0 ] || sudo_cmd="sudo"
  $sudo_cmd localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
fi
