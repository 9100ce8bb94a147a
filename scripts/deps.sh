#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing need, on Debian 12, when it is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config libglib2.0-dev
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  libcurl4-openssl-dev
  libhunspell-dev hunspell-ar
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  fonts-noto-ui-core fonts-dejavu-core
  xvfb xauth xdotool xclip x11-utils imagemagick libx11-dev
  openbox dbus at-spi2-core python3 python3-pyatspi
  qt6-translations-l10n
  desktop-file-utils appstream shared-mime-info dpkg-dev file
  libibus-1.0-dev ibus ibus-gtk3 gir1.2-ibus-1.0 gir1.2-gtk-3.0 python3-gi dbus-daemon
  fcitx5 libfcitx5core-dev libfcitx5utils-dev libfcitx5config-dev fcitx5-modules-dev fcitx5-frontend-gtk3 gir1.2-fcitxg-1.0
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
