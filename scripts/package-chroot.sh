#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the source and binary packages as a distribution's builder does: in a minimal Debian 12
# (bookworm) chroot that holds build-essential and nothing else, with only debian/control's
# Build-Depends installed (apt-get build-dep), by an ordinary user, with dpkg-buildpackage -us -uc.
# A package the build needs and debian/control does not name fails it. The tests run in the build
# (dh_auto_test, offscreen) unless DEB_BUILD_OPTIONS has nocheck.
# The chroot's base (debootstrap --variant=buildd from this machine's first Debian mirror) and the
# downloaded packages are kept in /var/cache/brivanta-chroot (BRIVANTA_CHROOT_CACHE) between runs;
# each build starts from a fresh copy of the base, so nothing from an earlier build is left in it.
#   bash scripts/package-chroot.sh [OUT_DIR]     (as root; OUT_DIR default build-chroot)
# OUT_DIR gets the .dsc, the tarballs, the .deb, .buildinfo, .changes and the build log (.build).
# DEB_BUILD_OPTIONS and DEB_CXXFLAGS_APPEND are handed to the build.
set -euo pipefail
cd "$(dirname "$0")/.."
salida=${1:-build-chroot}
cache=${BRIVANTA_CHROOT_CACHE:-/var/cache/brivanta-chroot}
suite=bookworm

if [ "$(id -u)" != 0 ]; then
  echo "package-chroot: run as root (debootstrap and chroot need it; the build itself runs as a user)" >&2
  exit 1
fi
bash scripts/deps.sh debootstrap dpkg-dev

# The first URIs of the machine's deb822 sources, else of its sources.list.
espejo=
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  espejo=$(awk '$1 == "URIs:" { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
fi
if [ -z "$espejo" ] && [ -f /etc/apt/sources.list ]; then
  espejo=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:/) { print $i; exit } }' /etc/apt/sources.list)
fi
espejo=${espejo:-http://deb.debian.org/debian}

base=$cache/$suite-buildd.tar
mkdir -p "$cache/archives/partial"
if [ ! -s "$base" ]; then
  echo "== debootstrap $suite from $espejo (kept in $base)"
  nuevo=$(mktemp -d "$cache/base.XXXXXX")
  # mktemp's folder is 0700: as the chroot's root it would shut the builder out of everything.
  chmod 0755 "$nuevo"
  debootstrap --variant=buildd "$suite" "$nuevo" "$espejo" >"$cache/debootstrap.log" 2>&1 ||
    { tail -n 30 "$cache/debootstrap.log" >&2; rm -rf "$nuevo"; exit 1; }
  rm -rf "$nuevo"/var/cache/apt/archives/*.deb "$nuevo"/var/lib/apt/lists/*_Packages
  tar -C "$nuevo" -cf "$base.tmp" . && mv "$base.tmp" "$base"
  rm -rf "$nuevo"
fi

trabajo=$(mktemp -d /var/tmp/brivanta-chroot.XXXXXX)
raizc=$trabajo/raiz
limpiar() {
  for m in var/cache/apt/archives proc dev; do
    if mountpoint -q "$raizc/$m"; then umount -R "$raizc/$m" || umount -lR "$raizc/$m"; fi
  done
  rm -rf --one-file-system "$trabajo"
}
trap limpiar EXIT
mkdir "$raizc"
tar -C "$raizc" -xf "$base"
chmod 0755 "$raizc"

# The machine's own package sources and name resolution.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  cp /etc/apt/sources.list.d/debian.sources "$raizc/etc/apt/sources.list.d/"
  rm -f "$raizc/etc/apt/sources.list"
fi
cp -L /etc/resolv.conf "$raizc/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$raizc/proc"
mount --rbind /dev "$raizc/dev"
mount --make-rslave "$raizc/dev"
mount --bind "$cache/archives" "$raizc/var/cache/apt/archives"
en_chroot() { chroot "$raizc" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

# Not uid 1000: the records tests play "another user" with that id.
en_chroot useradd --create-home --user-group --uid 2000 builder
mkdir -p "$raizc/build"
arbol=$(bash scripts/package-source.sh "$raizc/build")
arbol=/build/${arbol##*/}
chroot "$raizc" chown -R builder:builder /build

opciones=${DEB_BUILD_OPTIONS:-}
case " $opciones " in *" parallel="*) ;; *) opciones="$opciones parallel=$(nproc)" ;; esac
perfiles=()
case " $opciones " in *" nocheck "*) perfiles=(-Pnocheck) ;; esac

echo "== apt-get build-dep (Build-Depends of debian/control only)"
en_chroot apt-get update -qq
en_chroot sh -c "cd $arbol && apt-get build-dep -y -qq --no-install-recommends ${perfiles[*]} ./" >"$trabajo/build-dep.log" 2>&1 ||
  { cat "$trabajo/build-dep.log" >&2; exit 1; }
en_chroot apt-get clean

echo "== dpkg-buildpackage -us -uc as user builder (DEB_BUILD_OPTIONS=${opciones# })"
mkdir -p "$salida"
salida=$(cd "$salida" && pwd -P)
rm -f "$salida"/brivanta-memory_*
version=$(dpkg-parsechangelog -SVersion)
arq=$(dpkg --print-architecture)
registro=$salida/brivanta-memory_${version}_$arq.build
estado=0
chroot "$raizc" runuser -u builder -- env -i HOME=/home/builder PATH=/usr/bin:/bin LANG=C.UTF-8 \
  DEB_BUILD_OPTIONS="${opciones# }" DEB_CXXFLAGS_APPEND="${DEB_CXXFLAGS_APPEND:-}" \
  sh -c "cd $arbol && dpkg-buildpackage -us -uc ${perfiles[*]}" >"$registro" 2>&1 || estado=$?
find "$raizc/build" -maxdepth 1 -type f -exec cp -t "$salida" {} +
if [ "$estado" != 0 ]; then
  tail -n 80 "$registro" >&2
  echo "package-chroot: dpkg-buildpackage failed (status $estado); the whole log is $registro" >&2
  exit 1
fi
grep -E '^(Total Test time|[0-9]+% tests passed)' "$registro" || true
ls "$salida"
