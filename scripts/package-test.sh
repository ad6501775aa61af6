#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (scripts/package-chroot.sh, without the tests; PACKAGE_DIR=DIR takes
# the one already built there), installs it on this machine (as root) and starts the installed game
# the way a new user would: from a clean home and an unrelated folder, on a virtual display, with
# a session bus of its own as a desktop gives it.
# Checks the first dialog, where the records table lands, the help text, a clean exit, a second
# start, and an install under another prefix. Screenshots go to build-deb/package-test/.
#   bash scripts/package-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
build=${BUILD_DIR:-build-deb}
salida=$raiz/$build/package-test

if [ "$(id -u)" != 0 ]; then
  echo "package-test: run as root (it installs the package with apt-get)" >&2
  exit 1
fi

# For the checks below (dbus-daemon has dbus-run-session).
bash scripts/deps.sh dpkg-dev desktop-file-utils strace dbus-daemon

fallos=0
ok() { echo "  ok: $*"; }
mal() { echo "  FAIL: $*"; fallos=$((fallos + 1)); }
comprobar() { # comprobar DESCRIPTION COMMAND...
  local d=$1; shift
  if "$@"; then ok "$d"; else mal "$d"; fi
}

echo "== build and package"
paquetes=${PACKAGE_DIR:-}
if [ -z "$paquetes" ]; then
  paquetes=$build/paquete
  DEB_BUILD_OPTIONS=nocheck bash scripts/package-chroot.sh "$paquetes"
fi
deb=$(cd "$paquetes" && pwd -P)/brivanta-memory_$(dpkg-parsechangelog -SVersion)_$(dpkg --print-architecture).deb
echo "package: $deb"
dpkg-deb -f "$deb" Package Version Section Maintainer Depends | sed 's/^/  /'
# The install under another prefix, below, is CMake's own.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIVANTA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
depende=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation fonts-comic-neue; do
  comprobar "depends on $d" grep -q "\b$d\b" <<<"$depende"
done

echo "== install"
# A package already installed with the same version would be kept as it is: remove it first.
if dpkg-query -W -f='${Status}' brivanta-memory 2>/dev/null | grep -q 'install ok installed'; then
  apt-get purge -y -qq brivanta-memory >/dev/null
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
# A user's PATH (Debian's /etc/profile) has /usr/games; root's has not.
comprobar "brivanta-memory on a user's PATH is /usr/games/brivanta-memory" \
  test "$(env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games sh -c 'command -v brivanta-memory')" \
  = /usr/games/brivanta-memory
comprobar "programs in /usr/libexec/brivanta-memory" \
  test -x /usr/libexec/brivanta-memory/brivanta-memory -a -x /usr/libexec/brivanta-memory/brivanta-memory-fotos
comprobar "pictures in /usr/share/brivanta-memory/juego/Graphics" test -f /usr/share/brivanta-memory/juego/Graphics/incognita.bmp
comprobar "help text installed" test -f /usr/share/brivanta-memory/help/ayuda.html
comprobar "icon installed" test -f /usr/share/icons/hicolor/scalable/apps/brivanta-memory.svg
comprobar "desktop entry is valid" desktop-file-validate /usr/share/applications/brivanta-memory.desktop
comprobar "pictures for high-density screens installed" test -f /usr/share/brivanta-memory/juego/Graphics/07@2x.bmp
comprobar "manual pages installed" test -f /usr/share/man/man6/brivanta-memory.6.gz -a -f /usr/share/man/es/man6/brivanta-memory.6.gz
comprobar "copyright and changelog installed" \
  test -f /usr/share/doc/brivanta-memory/copyright -a -f /usr/share/doc/brivanta-memory/changelog.Debian.gz
comprobar "AppStream metadata installed" test -f /usr/share/metainfo/example.brivanta.memory.metainfo.xml

tmp=$(mktemp -d)
mkdir -p "$salida"
juego=
source scripts/display.sh
terminar() {
  [ -n "$juego" ] && kill "$juego" 2>/dev/null || true
  display_stop
  rm -rf "$tmp"
}
trap terminar EXIT
display_start 1024x768 "$tmp"

# ventana TITLE [SECONDS]: id of the visible window with exactly that title.
ventana() { { timeout "${2:-20}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null || true; } | head -n1; }
# se_fue TITLE: waits until no visible window has that title.
se_fue() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
teclas() { # teclas WINDOW KEY...
  local w=$1; shift
  timeout 5 xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
  for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.3; done
}
# arrancar HOME FOLDER LOG COMMAND...: starts the game as a fresh user, in FOLDER, with a session
# bus of its own that ends with it. With no bus, Qt's first call to one makes libdbus start one
# through dbus-launch wherever that is installed: a daemon that outlives the game, and one that
# `strace -f` follows and so waits for.
arrancar() {
  local casa=$1 carpeta=$2 log=$3; shift 3
  (cd "$carpeta" && exec env -i HOME="$casa" PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games DISPLAY="$DISPLAY" \
    LANG=C.UTF-8 dbus-run-session -- "$@") >"$log" 2>&1 &
  juego=$!
}
# salir: ends the game from its menu (Juego > Salir, answer SI) and waits for the process.
salir() {
  local principal
  principal=$(ventana "Brivanta Memory" 60)
  [ -n "$principal" ] || return 1
  teclas "$principal" alt+j s
  local dlg
  dlg=$(ventana "Salir del Juego" 60)
  [ -n "$dlg" ] || return 1
  teclas "$dlg" Return
  # As long as the process takes: a loaded machine may need many seconds to tear the game down.
  # Only a game still running after five minutes fails the check.
  for _ in $(seq 3000); do kill -0 "$juego" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$juego" 2>/dev/null; then return 1; fi
  local estado=0
  wait "$juego" || estado=$?
  juego=
  return "$estado"
}

echo "== first start, from an unrelated folder with a clean home"
casa=$tmp/casa; carpeta=$tmp/carpeta
mkdir -p "$casa" "$carpeta"
# strace records which files the game opens: the help text and the records table.
arrancar "$casa" "$carpeta" "$tmp/juego1.log" strace -f -qq -e trace=openat,chdir -o "$tmp/strace.log" brivanta-memory
dlg=$(ventana "Nivel de Dificultad" 30)
if [ -z "$dlg" ]; then
  import -window root "$salida/fallo.png" || true
  mal "the 'Nivel de Dificultad' dialog did not appear (screen in $salida/fallo.png)"
  cat "$tmp/juego1.log"
  exit 1
fi
ok "the 'Nivel de Dificultad' dialog appeared"
sleep 0.5
import -window root "$salida/1-nivel.png"
teclas "$dlg" Return
comprobar "Return closes the dialog" se_fue "Nivel de Dificultad"
comprobar "the game is still running after Return" kill -0 "$juego"
principal=$(ventana "Brivanta Memory" 5)
comprobar "the main window is up" test -n "$principal"
echo "  main window class: $(xprop -id "$principal" WM_CLASS 2>/dev/null | sed 's/^.*= //')"

# The records window creates the table when there is none, so "datos.dat" now has to exist.
teclas "$principal" alt+r
rec=$(ventana "Tabla de Records" 10)
comprobar "the records window opened" test -n "$rec"
sleep 0.5
import -window root "$salida/2-records.png"
[ -n "$rec" ] && teclas "$rec" Return
comprobar "the records window closed" se_fue "Tabla de Records"

teclas "$principal" alt+a y
ayuda=$(ventana "Ayuda de Brivanta Memory" 10)
comprobar "the help window opened" test -n "$ayuda"
sleep 0.5
import -window root "$salida/3-ayuda.png"
comprobar "the help text read is the installed one" \
  grep -q 'openat([^,]*, "/usr/[^"]*share/brivanta-memory/help/ayuda.html", [^)]*) = [0-9]' "$tmp/strace.log"
# Openbox closes the window politely (WM_DELETE_WINDOW).
[ -n "$ayuda" ] && teclas "$ayuda" alt+F4
se_fue "Ayuda de Brivanta Memory" || true

comprobar "the game ends from its menu with status 0" salir

datos=$casa/.local/share/brivanta-memory
comprobar "the data folder $datos exists" test -d "$datos"
comprobar "Graphics there links to the installed pictures" \
  test "$(readlink -f "$datos/Graphics")" = /usr/share/brivanta-memory/juego/Graphics
comprobar "datos.dat is in the data folder" test -f "$datos/datos.dat"
comprobar "datos.dat was not created in the folder the game was started from" test ! -e "$carpeta/datos.dat"
comprobar "the starting folder is left empty" test -z "$(ls -A "$carpeta")"
echo "  in the home folder now: $(cd "$casa" && find . -mindepth 1 -maxdepth 3 | sort | tr '\n' ' ')"
echo "  program output:"; sed 's/^/    /' "$tmp/juego1.log"

echo "== second start: same records, a stale Graphics link is refreshed"
ln -sfn /nonexistent "$datos/Graphics"
cp "$datos/datos.dat" "$tmp/datos.antes"
carpeta2=$tmp/otra
mkdir -p "$carpeta2"
arrancar "$casa" "$carpeta2" "$tmp/juego2.log" brivanta-memory
dlg=$(ventana "Nivel de Dificultad" 30)
comprobar "the dialog appeared again (pictures found)" test -n "$dlg"
comprobar "the Graphics link was refreshed" test "$(readlink -f "$datos/Graphics")" = /usr/share/brivanta-memory/juego/Graphics
[ -n "$dlg" ] && teclas "$dlg" Return
se_fue "Nivel de Dificultad" || true
comprobar "the game ends from its menu with status 0" salir
comprobar "the records table is the same file, unchanged" cmp -s "$datos/datos.dat" "$tmp/datos.antes"
comprobar "no datos.dat in the second folder" test ! -e "$carpeta2/datos.dat"

echo "== install under another prefix, started through a link, with XDG_DATA_HOME set"
prefijo=$tmp/prefijo
cmake --install "$build" --prefix "$prefijo" >/dev/null
ln -s "$prefijo/games/brivanta-memory" "$tmp/enlace"
casa3=$tmp/casa3; carpeta3=$tmp/carpeta3
mkdir -p "$casa3" "$carpeta3"
arrancar "$casa3" "$carpeta3" "$tmp/juego3.log" env XDG_DATA_HOME="$tmp/xdg" "$tmp/enlace"
dlg=$(ventana "Nivel de Dificultad" 30)
comprobar "the dialog appeared" test -n "$dlg"
comprobar "Graphics links to the pictures under that prefix" \
  test "$(readlink -f "$tmp/xdg/brivanta-memory/Graphics")" = "$(readlink -f "$prefijo/share/brivanta-memory/juego/Graphics")"
comprobar "nothing in the default data folder" test ! -e "$casa3/.local/share/brivanta-memory"
[ -n "$dlg" ] && teclas "$dlg" Return
se_fue "Nivel de Dificultad" || true
comprobar "the game ends from its menu with status 0" salir

echo
echo "screenshots: $salida/1-nivel.png $salida/2-records.png $salida/3-ayuda.png"
if [ "$fallos" -gt 0 ]; then
  echo "package test: $fallos check(s) failed"
  exit 1
fi
echo "package test: all checks passed; brivanta-memory stays installed (apt-get purge brivanta-memory removes it)"
