#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail
packages=(build-essential cmake pkg-config file desktop-file-utils libfreeimage-dev libdevil-dev libarchive-dev libpng-dev
  libjpeg-dev zlib1g-dev libpixman-1-dev libfontconfig-dev libfreetype-dev qt6-base-dev libgtest-dev
  libbenchmark-dev fonts-liberation2 fonts-dejavu-core groff libopenjp2-7-dev libjxr-dev
  imagemagick icoutils libjxr-tools libopenjp2-tools openexr libgdk-pixbuf2.0-bin netpbm
  dpkg-dev lintian appstream xvfb openbox xdotool x11-utils ${GLINTROVE_EXTRA_PACKAGES:-})
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
