#!/usr/bin/env bash
# Starts and stops a virtual X display (Xvfb, 800 x 700) for the window tests, with no window
# manager unless asked for one:
#   scripts/virtual-display.sh start FOLDER [openbox]   prints the display (":N") and writes it to
#                                                       FOLDER/display; with openbox managing it
#   scripts/virtual-display.sh stop FOLDER              stops the display started with FOLDER
# FOLDER keeps the process ids and logs. ctest starts and stops one around the window tests, and one
# with openbox around the tests of the focus moving between windows, which a window manager decides;
# scripts/with-virtual-display.sh runs a command on one.
set -euo pipefail

usage() { echo "usage: $0 start FOLDER [openbox] | stop FOLDER" >&2; exit 2; }
[ $# -eq 2 ] || { [ $# -eq 3 ] && [ "$1" = start ] && [ "$3" = openbox ]; } || usage
action=$1
folder=$2
window_manager=${3:-}

# Ends the process whose id FILE holds, if it is still the program named: a process id of an ended
# process may have been reused.
end_process()
{
    local file=$1 program=$2 pid
    [ -f "$file" ] || return 0
    pid="$(cat "$file")"
    if [ "$(cat "/proc/$pid/comm" 2> /dev/null)" = "$program" ]; then
        kill "$pid"
        for _ in $(seq 50); do
            kill -0 "$pid" 2> /dev/null || break
            sleep 0.1
        done
    fi
    rm -f "$file"
}

stop()
{
    end_process "$folder/window-manager-pid" openbox
    end_process "$folder/pid" Xvfb
    rm -f "$folder/display"
}

case "$action" in
    stop)
        stop
        exit 0
        ;;
    start) ;;
    *) usage ;;
esac

command -v Xvfb > /dev/null || { echo "no Xvfb: the Debian package xvfb provides it" >&2; exit 1; }
command -v xprop > /dev/null || { echo "no xprop: the Debian package x11-utils provides it" >&2; exit 1; }
if [ -n "$window_manager" ]; then
    command -v openbox > /dev/null || { echo "no openbox: the Debian package openbox provides it" >&2; exit 1; }
fi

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

# The window manager is ready once it names itself on the root window. It reads no user's settings
# but its own defaults.
if [ -n "$window_manager" ]; then
    DISPLAY="$display" openbox --config-file /etc/xdg/openbox/rc.xml --sm-disable < /dev/null > "$folder/openbox.log" 2>&1 &
    echo "$!" > "$folder/window-manager-pid"
    for _ in $(seq 100); do
        DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" && break
        sleep 0.1
    done
    if ! DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; then
        echo "openbox did not take display $display within 10 s:" >&2
        cat "$folder/openbox.log" >&2
        stop
        exit 1
    fi
fi

echo "$display" > "$folder/display"
echo "$display"
