# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the game on a private X server:
#   source scripts/display.sh; display_start WIDTHxHEIGHT LOG_DIR
# starts Xvfb on a display number it picks itself, exports DISPLAY, starts openbox and waits
# until the window manager is up. display_stop (call it from the script's EXIT trap) ends both.
# Needs xvfb, openbox and x11-utils (bash scripts/deps.sh installs them).

display_wm=""
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

display_start() {
  xvfb_start "$1" "$2" || return 1
  openbox >"$2/openbox.log" 2>&1 &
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
  for p in $display_wm $xvfb_pid; do kill "$p" 2>/dev/null || true; done
  display_wm=""
  xvfb_pid=""
}
