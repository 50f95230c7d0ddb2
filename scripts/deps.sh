#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and test,
# when some are missing. Uses sudo when not run as root.
# clang and its sanitizer runtime build the fuzz targets of the full test run;
# the table export tests run python3.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libxkbcommon-dev libvulkan-dev
  qt6-charts-dev qt6-multimedia-dev qt6-svg-dev qt6-translations-l10n
  libcurl4-openssl-dev
  poppler-utils fonts-liberation python3
  qt6-webengine-dev
  xvfb xauth
  clang libclang-rt-dev
  # Qt's JPEG image plugin (libqjpeg.so): the splash picture test writes one
  libqt6gui6
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
