#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test on X11 under a private Xvfb: the offscreen platform has no selection
# clipboard, so middle-click paste is only seen here. Skipped (77) without Xvfb.
#   en_x11.sh TEST_PROGRAM [ARGS...]
set -u
command -v Xvfb >/dev/null || exit 77
trabajo=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null; rm -rf "$trabajo"' EXIT

# Xvfb picks a free display and writes its number to descriptor 3. -noreset: without it the
# server resets whenever its last client leaves, and a reset drops a client still in its
# connection setup.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$trabajo/pantalla" >"$trabajo/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$trabajo/pantalla" ] && break
  sleep 0.05
done
[ -s "$trabajo/pantalla" ] || { echo "FAIL: Xvfb did not start"; cat "$trabajo/xvfb.log"; exit 1; }

env -u WAYLAND_DISPLAY DISPLAY=":$(cat "$trabajo/pantalla")" QT_QPA_PLATFORM=xcb "$@"
exit $?
