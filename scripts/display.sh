# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the game on a private X server:
#   source scripts/display.sh; display_start WIDTHxHEIGHT LOG_DIR
# starts Xvfb on a display number it picks itself, exports DISPLAY, starts openbox and waits
# until the window manager is up. display_stop (call it from the script's EXIT trap) ends both.
# Needs xvfb, openbox and x11-utils (bash scripts/deps.sh installs them).

display_xvfb=""
display_wm=""

display_start() {
  local size=$1 logs=$2 number=""
  # -displayfd: the server writes the free display number it took. -noreset: a reset when the
  # last client leaves (a probe) would drop a client still connecting (the window manager, the game).
  Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" -nolisten tcp 3>"$logs/display" >"$logs/xvfb.log" 2>&1 &
  display_xvfb=$!
  for _ in $(seq 200); do
    number=$(head -n1 "$logs/display" 2>/dev/null || true)
    [ -n "$number" ] && break
    sleep 0.05
  done
  if [ -z "$number" ]; then
    echo "$(basename "$0"): Xvfb did not start" >&2
    cat "$logs/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY
  openbox >"$logs/openbox.log" 2>&1 &
  display_wm=$!
  # The window manager is up once it has published its check window.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "$(basename "$0"): openbox did not start" >&2
  return 1
}

display_stop() {
  local p
  for p in $display_wm $display_xvfb; do kill "$p" 2>/dev/null || true; done
  display_wm=""
  display_xvfb=""
}
