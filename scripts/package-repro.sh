#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the binary packages twice from one source, with what reprotest varies by default made to
# differ between the two, and fails unless the .deb files (and the debug symbols' .ddeb) are the
# same bytes. The embedded dates come from SOURCE_DATE_EPOCH, which dpkg-buildpackage takes from
# debian/changelog. Varied: the build path, the clock (a year and a bit later, with faketime), the
# time zone, the locale, the umask, the user (root, then nobody), the host and domain names, the
# kernel's reported version, the number of parallel jobs and HOME. The tests are left out
# (nocheck): they change nothing in the package. Uses this machine's build dependencies
# (bash scripts/deps.sh installs them).
#   bash scripts/package-repro.sh [OUT_DIR]      (as root; OUT_DIR default build-repro)
# deps: faketime debhelper locales (named below)
set -euo pipefail
cd "$(dirname "$0")/.."
salida=${1:-build-repro}
if [ "$(id -u)" != 0 ]; then
  echo "package-repro: run as root (the second build runs as nobody, in its own host name)" >&2
  exit 1
fi
bash scripts/deps.sh faketime debhelper locales
rm -rf "$salida"
mkdir -p "$salida"
salida=$(cd "$salida" && pwd -P)
arq=$(dpkg --print-architecture)

# construir DIR COMMAND_PREFIX...: the source laid out in DIR, built there by the prefix's user.
construir() {
  local dir=$1
  shift
  local arbol
  arbol=$(bash scripts/package-source.sh "$dir")
  chmod -R a+rwX "$dir"
  "$@" sh -c "cd '$arbol' && dpkg-buildpackage -us -uc -b" >"$dir/build.log" 2>&1 ||
    { tail -n 40 "$dir/build.log" >&2; echo "package-repro: a build failed ($dir/build.log)" >&2; exit 1; }
}

inicio=$SECONDS
echo "== first build: $salida/1, root, UTC, C.UTF-8, umask 022, 2 jobs"
construir "$salida/1" env -i PATH=/usr/bin:/bin HOME="$salida/1/casa" TZ=UTC LANG=C.UTF-8 \
  DEB_BUILD_OPTIONS="nocheck parallel=2" sh -c 'umask 022; exec "$@"' sh
echo "   $((SECONDS - inicio)) s"

# The second build's locale, compiled here so that no system setting changes.
mkdir -p "$salida/locales"
localedef -i fr_CH -f UTF-8 "$salida/locales/fr_CH.UTF-8"
inicio=$SECONDS
otra=$salida/2/otro-camino/mas-largo
echo "== second build: $otra, nobody, 398 days later, UTC+14, fr_CH.UTF-8, umask 002, 1 job, host 'otra'"
mkdir -p "$otra"
construir "$otra" unshare --uts sh -c 'hostname otra; domainname otro-dominio; exec "$@"' sh \
  setarch "$(uname -m)" --uname-2.6 \
  runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME="$otra/casa-nobody" TZ=Pacific/Kiritimati \
  LOCPATH="$salida/locales" LANG=fr_CH.UTF-8 LC_ALL=fr_CH.UTF-8 DEB_BUILD_OPTIONS="nocheck parallel=1" \
  faketime -f '+398d' sh -c 'umask 002; exec "$@"' sh
echo "   $((SECONDS - inicio)) s"

diferentes=0
shopt -s nullglob
for a in "$salida"/1/*.deb "$salida"/1/*.ddeb; do
  b=$otra/${a##*/}
  if cmp -s "$a" "$b"; then
    echo "same bytes: ${a##*/} ($(sha256sum <"$a" | cut -c1-16)…)"
  else
    echo "DIFFERENT: ${a##*/}"
    diferentes=$((diferentes + 1))
    if command -v diffoscope >/dev/null; then diffoscope "$a" "$b" | head -n 80 || true; fi
  fi
done
[ -e "$salida/1/brivanta-memory_$(dpkg-parsechangelog -SVersion)_$arq.deb" ] || { echo "package-repro: no .deb built" >&2; exit 1; }
if [ "$diferentes" -gt 0 ]; then
  echo "package-repro: $diferentes package(s) differ between the two builds"
  exit 1
fi
echo "package-repro: both builds gave the same packages"
