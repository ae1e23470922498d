#!/usr/bin/env bash
# Runs a command on a new virtual X display (Xvfb, 800 x 700, no window manager), as the window
# tests and the screenshot need:  scripts/with-virtual-display.sh COMMAND [ARGUMENTS...]
set -euo pipefail

if [ -z "${LARKSPUR_VIRTUAL_DISPLAY:-}" ]; then
    # -noreset keeps the atoms below alive between the clients.
    exec env LARKSPUR_VIRTUAL_DISPLAY=1 xvfb-run -a -s "-screen 0 800x700x24 -noreset" "$0" "$@"
fi

# A bare X server has none of the atoms that a window manager would create; JUCE only looks these up
# and fails on a window with a missing one, so create them first.
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
            _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_WINDOW_TYPE_NORMAL \
            _NET_WM_WINDOW_TYPE_DIALOG _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_ABOVE _MOTIF_WM_HINTS \
            _NET_FRAME_EXTENTS _NET_WM_ICON _NET_WM_NAME; do
    xprop -root -f LARKSPUR_ATOM 32a -set LARKSPUR_ATOM "$atom"
done
xprop -root -remove LARKSPUR_ATOM

exec "$@"
