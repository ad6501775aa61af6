#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the source and binary packages in a clean bookworm chroot from debian/control's
# Build-Depends alone (scripts/package-chroot.sh, which runs the tests in the build), then checks
# them as a distribution does. Each of these fails the run when it finds anything:
#   lintian --pedantic --info on the .changes (source and binary): no tag at all, not even a
#     pedantic or informational one;
#   blhc --bindnow on the build log: every compile and link with Debian's hardening flags;
#   autopkgtest with the null runner: debian/tests on this machine, with the package installed
#     (it stays installed; `apt-get purge brivanta-memory` removes it);
#   appstreamcli validate --pedantic and desktop-file-validate on the metadata and desktop entry.
#   bash scripts/package-check.sh [OUT_DIR]      (as root; OUT_DIR default build-chroot)
# PACKAGE_BUILT=1 checks the packages already in OUT_DIR instead of building them again.
set -euo pipefail
cd "$(dirname "$0")/.."
salida=${1:-build-chroot}

if [ "$(id -u)" != 0 ]; then
  echo "package-check: run as root (the chroot, and autopkgtest installs the package)" >&2
  exit 1
fi
bash scripts/deps.sh lintian blhc autopkgtest appstream desktop-file-utils dpkg-dev

medir() { # medir NAME COMMAND...: runs it, says how long it took, and returns its status
  local nombre=$1 inicio=$SECONDS estado=0
  shift
  "$@" || estado=$?
  echo "time: $nombre $((SECONDS - inicio)) s"
  return "$estado"
}

if [ "${PACKAGE_BUILT:-0}" != 1 ]; then
  medir "chroot build" bash scripts/package-chroot.sh "$salida"
fi
version=$(dpkg-parsechangelog -SVersion)
arq=$(dpkg --print-architecture)
cambios=$salida/brivanta-memory_${version}_$arq.changes
registro=$salida/brivanta-memory_${version}_$arq.build
deb=$salida/brivanta-memory_${version}_$arq.deb
for f in "$cambios" "$registro" "$deb"; do
  [ -s "$f" ] || { echo "package-check: $f is missing" >&2; exit 1; }
done
echo "package: $deb"
dpkg-deb -f "$deb" Package Version Depends Recommends | sed 's/^/  /'

fallos=()
echo "== lintian --pedantic --info (source and binary)"
# Every tag shown and every tag fails, informational and pedantic ones too: the package is meant
# to give lintian nothing to say (the overrides in debian/ each say why). Not as root, as lintian
# asks: as nobody, on a copy of the packages in a folder nobody may enter and read, and started
# there, since lintian gives up without a word on a working folder it cannot reach (a clone under
# /root).
revision=$(mktemp -d)
chmod 755 "$revision"
cp -p "$salida"/brivanta-memory[_-]*.* "$revision"/
chmod a+r "$revision"/*
como=(env -C "$revision")
if id nobody >/dev/null 2>&1; then como=(runuser -u nobody -- env -C "$revision"); fi
if ! medir lintian "${como[@]}" lintian --pedantic --info --display-info \
  --fail-on error,warning,info,pedantic "$revision/$(basename "$cambios")"; then
  fallos+=(lintian)
fi
rm -rf "$revision"

echo "== blhc"
# Every link with bindnow (hardening=+all); PIE is the compiler's default on amd64, so
# dpkg-buildflags adds no flag for it that blhc --all would look for.
if ! medir blhc blhc --bindnow --line-numbers "$registro"; then fallos+=(blhc); fi

echo "== autopkgtest (null runner: installs the package here)"
rm -rf "$salida/autopkgtest.out"
if ! medir autopkgtest autopkgtest --output-dir "$salida/autopkgtest.out" "$cambios" -- null; then
  fallos+=(autopkgtest)
fi

echo "== appstreamcli validate"
appstreamcli validate --pedantic --no-net packaging/example.brivanta.memory.metainfo.xml || fallos+=(appstream)

echo "== desktop-file-validate"
desktop-file-validate packaging/brivanta-memory.desktop || fallos+=(desktop-file-validate)

if [ ${#fallos[@]} -gt 0 ]; then
  echo "package check: failed: ${fallos[*]}"
  exit 1
fi
echo "package check: chroot build, lintian, blhc, autopkgtest, AppStream and the desktop entry are clean"
