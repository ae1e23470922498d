#!/usr/bin/env bash
# Starts and stops a virtual X display (Xvfb, 800 x 700, no window manager) for the window tests:
#   scripts/virtual-display.sh start FOLDER    prints the display (":N") and writes it to FOLDER/display
#   scripts/virtual-display.sh stop FOLDER     stops the display started with FOLDER
# FOLDER keeps the server's process id and log. ctest starts and stops one around the window tests;
# scripts/with-virtual-display.sh runs a command on one.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 start|stop FOLDER" >&2; exit 2; }
action=$1
folder=$2

stop()
{
    [ -f "$folder/pid" ] || return 0
    local pid
    pid="$(cat "$folder/pid")"
    # Only the server this folder started: a process id of an ended server may have been reused.
    if [ "$(cat "/proc/$pid/comm" 2> /dev/null)" = Xvfb ]; then
        kill "$pid"
        for _ in $(seq 50); do
            kill -0 "$pid" 2> /dev/null || break
            sleep 0.1
        done
    fi
    rm -f "$folder/pid" "$folder/display"
}

case "$action" in
    stop)
        stop
        exit 0
        ;;
    start) ;;
    *)
        echo "usage: $0 start|stop FOLDER" >&2
        exit 2
        ;;
esac

command -v Xvfb > /dev/null || { echo "no Xvfb: the Debian package xvfb provides it" >&2; exit 1; }
command -v xprop > /dev/null || { echo "no xprop: the Debian package x11-utils provides it" >&2; exit 1; }

mkdir -p "$folder"
stop

# Display :99 or the first free one after it, never :0, where JUCE looks when DISPLAY is unset: the
# tests that need no display must not find this one. The server itself takes a display only when it
# is free (its lock file), so that displays started side by side never collide. Started with USR1
# ignored, it sends its parent USR1 once it accepts clients. Its output goes to the log, not to the
# caller, which may wait for its output to end (as ctest does). -noreset keeps the atoms below
# alive between clients.
ready=0
trap 'ready=1' USR1
display=""
for number in $(seq 99 199); do
    (
        trap '' USR1
        exec Xvfb ":$number" -screen 0 800x700x24 -nolisten tcp -noreset < /dev/null > "$folder/xvfb.log" 2>&1
    ) &
    pid=$!

    for _ in $(seq 100); do
        [ "$ready" = 1 ] && display=":$number" && break
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done

    if [ -n "$display" ]; then
        echo "$pid" > "$folder/pid"
        break
    fi
    if kill -0 "$pid" 2> /dev/null; then
        kill "$pid"
        echo "Xvfb took display :$number but did not accept clients within 10 s" >&2
        break
    fi
    # Taken by another server: try the next.
    grep -q -E "already active|Cannot establish any listening sockets" "$folder/xvfb.log" || break
done
trap - USR1
if [ -z "$display" ]; then
    echo "Xvfb could not start a display:" >&2
    cat "$folder/xvfb.log" >&2
    exit 1
fi

# A bare X server has none of the atoms that a window manager would create; JUCE only looks these up
# and fails on a window with a missing one, so create them first.
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
            _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_WINDOW_TYPE_NORMAL \
            _NET_WM_WINDOW_TYPE_DIALOG _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_ABOVE _MOTIF_WM_HINTS \
            _NET_FRAME_EXTENTS _NET_WM_ICON _NET_WM_NAME; do
    DISPLAY="$display" xprop -root -f LARKSPUR_ATOM 32a -set LARKSPUR_ATOM "$atom"
done
DISPLAY="$display" xprop -root -remove LARKSPUR_ATOM

echo "$display" > "$folder/display"
echo "$display"
