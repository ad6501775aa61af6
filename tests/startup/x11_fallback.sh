#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A platform chosen where it cannot start (QT_QPA_PLATFORM, or -platform among the arguments, which
# Qt would try alone) but an X server runs: the game must come up on X11. Needs Xvfb and xdotool;
# skipped (77) without them.
#   x11_fallback.sh PROGRAM [PLATFORM [ARG...]]     (PLATFORM: QT_QPA_PLATFORM, "-" unset;
#                                                   wayland by default)
set -u
programa=$1
plataforma=${2:-wayland}
shift
[ $# -gt 0 ] && shift
for herramienta in Xvfb xdotool; do
  command -v "$herramienta" >/dev/null || { echo "$herramienta is missing (bash scripts/deps.sh installs it): skipped"; exit 77; }
done
trabajo=$(mktemp -d)
juego=
. "$(dirname "$0")/../../scripts/xvfb.sh"
trap 'kill $juego $xvfb_pid 2>/dev/null; rm -rf "$trabajo"' EXIT
cd "$trabajo" || exit 1

xvfb_start 1024x768 "$trabajo" || exit 1

if [ "$plataforma" = - ]; then
  unset QT_QPA_PLATFORM
else
  QT_QPA_PLATFORM=$plataforma
  export QT_QPA_PLATFORM
fi
XDG_RUNTIME_DIR="$trabajo" "$programa" "$@" >"$trabajo/salida" 2>&1 &
juego=$!
for _ in $(seq 200); do
  if xdotool search --name '^Brivanta Memory$' >/dev/null 2>&1; then
    echo "the main window is up on X11"
    exit 0
  fi
  if ! kill -0 "$juego" 2>/dev/null; then
    wait "$juego"
    echo "FAIL: the program ended with status $? before showing a window"
    cat "$trabajo/salida"
    juego=
    exit 1
  fi
  sleep 0.1
done
echo "FAIL: no window after 20 s"
cat "$trabajo/salida"
exit 1
