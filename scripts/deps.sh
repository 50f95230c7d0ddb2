#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and test,
# when some are missing. Uses sudo when not run as root.
# clang and its sanitizer runtime build the fuzz targets of the full test run;
# the table export tests run python3; "locales" gives the desktop languages
# the suite runs the program under (generated below when missing).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libxkbcommon-dev libvulkan-dev
  qt6-charts-dev qt6-multimedia-dev qt6-svg-dev
  qt6-translations-l10n locales
  libcurl4-openssl-dev
  poppler-utils fonts-liberation python3
  qt6-webengine-dev
  xvfb xauth
  clang libclang-rt-dev
  # Qt's JPEG image plugin (libqjpeg.so): the splash picture test writes one
  libqt6gui6
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The languages the suite runs the program under (the users' es_ES.UTF-8 for
# the whole CI run; the others in the locale table test). localedef builds
# each one alone, in a second or so, when the machine lacks it.
have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
for l in es_ES ca_ES es_MX en_US de_DE; do
  lower=$(echo "$l.utf8" | tr 'A-Z' 'a-z')
  if ! grep -qx "$lower" <<< "$have"; then
    echo "Generating the locale $l.UTF-8"
    # Its status is 1 for mere warnings: whether the locale is there decides.
    $SUDO localedef -i "$l" -c -f UTF-8 "$l.UTF-8" || true
    if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/' | grep -qx "$lower"; then
      echo "cannot generate the locale $l.UTF-8" >&2
      exit 1
    fi
  fi
done
