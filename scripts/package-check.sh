#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (Release, no tests, in its own build folder) and checks it the way a
# distribution would: lintian with no error or warning, the AppStream metadata and the desktop
# entry valid. Installs nothing.
#   bash scripts/package-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-package}

for programa in lintian appstreamcli desktop-file-validate dpkg-shlibdeps; do
  if ! command -v "$programa" >/dev/null; then
    echo "package-check: $programa is missing (bash scripts/deps.sh installs it)" >&2
    exit 1
  fi
done

lanzador=()
if command -v ccache >/dev/null; then lanzador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRIVANTA_TESTS=OFF "${lanzador[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -f "$build"/brivanta-memory_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/brivanta-memory_*.deb)
echo "package: $deb"

fallos=0
echo "== lintian"
# Informational tags are shown too; only errors and warnings fail.
lintian --display-info --fail-on error,warning "$deb" || fallos=$((fallos + 1))

echo "== appstreamcli validate"
appstreamcli validate --pedantic --no-net packaging/example.brivanta.memory.metainfo.xml || fallos=$((fallos + 1))

echo "== desktop-file-validate"
desktop-file-validate packaging/brivanta-memory.desktop || fallos=$((fallos + 1))

if [ "$fallos" -gt 0 ]; then
  echo "package check: $fallos check(s) failed"
  exit 1
fi
echo "package check: lintian, AppStream and the desktop entry are clean"
