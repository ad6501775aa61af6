#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the source package's inputs in a folder: the upstream tarball
# (brivanta-memory_VERSION.orig.tar.gz, every file git knows of in the work tree but debian/) and
# the unpacked tree with debian/ beside it, ready for dpkg-buildpackage. The tarball is the same
# bytes for the same files: names sorted, owners and dates fixed to the changelog's.
#   bash scripts/package-source.sh DIR      (prints the unpacked tree's path)
set -euo pipefail
cd "$(dirname "$0")/.."
destino=${1:?usage: package-source.sh DIR}
mkdir -p "$destino"
destino=$(cd "$destino" && pwd -P)

paquete=$(dpkg-parsechangelog -SSource)
completa=$(dpkg-parsechangelog -SVersion)
version=${completa%-*}
fecha=$(dpkg-parsechangelog -STimestamp)
arbol=$destino/$paquete-$version
orig=$destino/${paquete}_$version.orig.tar.gz

# Tracked and new files alike, as the work tree has them; a file deleted but not yet committed
# is left out.
lista=$(mktemp)
trap 'rm -f "$lista"' EXIT
git ls-files -z --cached --others --exclude-standard -- . ':!debian' |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done >"$lista"
rm -rf "$arbol" "$orig"
tar --create --null --files-from="$lista" --transform="s,^,$paquete-$version/," \
  --sort=name --mtime="@$fecha" --owner=0 --group=0 --numeric-owner --mode='go-w' \
  --format=gnu | gzip -9n >"$orig"
tar -xzf "$orig" -C "$destino"
# debian/ as git knows it, without what an earlier build left there.
git ls-files -z --cached --others --exclude-standard -- debian |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --create --null --files-from=- | tar -x -C "$arbol"
echo "$arbol"
