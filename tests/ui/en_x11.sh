#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test on X11 under a private Xvfb: the offscreen platform has no selection
# clipboard, so middle-click paste is only seen here. Skipped (77) without Xvfb.
#   en_x11.sh TEST_PROGRAM [ARGS...]
set -u
command -v Xvfb >/dev/null || { echo "Xvfb is missing (bash scripts/deps.sh installs it): skipped"; exit 77; }
trabajo=$(mktemp -d)
. "$(dirname "$0")/../../scripts/xvfb.sh"
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$trabajo"' EXIT

xvfb_start 1024x768 "$trabajo" || exit 1
QT_QPA_PLATFORM=xcb "$@"
exit $?
