#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the game, its tests and its tools need, when any is missing: every
# one that scripts/test.sh relies on, down to the tools a minimal Debian lacks.
#   bash scripts/deps.sh [EXTRA_PACKAGE ...]     (scripts with needs of their own name them)
set -euo pipefail
# qt6-wayland: the start-up tests without a display read the reason Qt's Wayland plugin gives.
# libqt6svg6, qt6-image-formats-plugins: the photo tests read folders with the image plugins players
# have (the package itself does not depend on them).
# libtiff-dev, zlib1g-dev, libjpeg-dev, liblcms2-dev: photos/ catches libtiff's messages, checks a PNG's
# compressed data itself, and converts a CMYK JPEG through its own profile; libgs-common: the CMYK
# profile its test makes a photo with.
# qt6-translations-l10n: Qt's own texts in Spanish (qtbase_es.qm), which the game loads at start.
# git: scripts/lint.sh lists the sources with it. file: tells ELF programs from the rest for
# Debian's package tools.
# debootstrap, blhc, autopkgtest: the Debian package's checks (scripts/package-check.sh builds it
# in a bookworm chroot, then runs lintian, blhc and autopkgtest on it).
paquetes=(g++ cmake make pkg-config qt6-base-dev qt6-wayland libgl-dev libfontconfig-dev libxcb1-dev libgtest-dev
          libbenchmark-dev fonts-liberation fonts-comic-neue fonts-dejavu-core clang libclang-rt-14-dev clang-format
          clang-tidy xvfb xauth openbox x11-utils xdotool imagemagick
          libqt6svg6 qt6-image-formats-plugins libtiff-dev zlib1g-dev libjpeg-dev liblcms2-dev libgs-common
          qt6-translations-l10n
          git lintian appstream desktop-file-utils dpkg-dev file
          debootstrap blhc autopkgtest "$@")
faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi
