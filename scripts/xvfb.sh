# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=sh
# Sourced (sh or bash) by everything that runs the game or a test on a private X server:
#   . scripts/xvfb.sh; xvfb_start WIDTHxHEIGHT LOG_DIR
# starts Xvfb on a free display number it picks itself, exports DISPLAY, unsets WAYLAND_DISPLAY
# and sets xvfb_pid (kill it from the caller's EXIT trap). Returns 1, with Xvfb's log on stderr,
# when the server is not up within 10 s.

xvfb_pid=""

xvfb_start() {
  # -displayfd: the server writes the display number it took once it accepts clients.
  # -noreset: without it the server resets whenever its last client leaves (any probe does), and
  # a reset drops a client still in its connection setup, as the game or a window manager may be.
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$1x24" 3>"$2/display" >"$2/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$2/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$2/display" ]; then
    echo "$(basename "$0"): Xvfb did not start" >&2
    cat "$2/xvfb.log" >&2
    return 1
  fi
  DISPLAY=":$(head -n 1 "$2/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
}
