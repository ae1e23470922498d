#!/usr/bin/env bash
# Runs the Windows build's ctest under Wine in the build's own Wine prefix:
#   scripts/windows-tests.sh BUILD_WINDOWS_DIR [CTEST_ARGUMENTS...]
# Wine makes no window at all, not even JUCE's hidden message window, without an X display: run it
# on a virtual one (scripts/with-virtual-display.sh), the prefix's first start included, so that
# every Wine process of the run shares that display.
set -euo pipefail

build_windows="$(cd "$1" && pwd)"
shift
wine="$(sed -n 's/^LARKSPUR_WINE:FILEPATH=//p' "$build_windows/CMakeCache.txt")"

if [ -x "$wine" ]; then
    export WINEPREFIX="$build_windows/wine-prefix" WINEDEBUG=-all
    wineserver="$(dirname "$wine")/wineserver"
    folder="$(mktemp -d "${TMPDIR:-/tmp}/larkspur-wine.XXXXXX")"
    trap '"$wineserver" -k 2> /dev/null || true; rm -rf "$folder"' EXIT

    # ctest takes a test as ended when its output pipe closes, not when its process does, and the
    # Wine process that starts the prefix's shared processes hands them its output: the
    # wineserver, services.exe with its services, and explorer.exe, which owns the desktop.
    # Started by a test, they held its pipe for as long as any other test kept them alive, and the
    # test with it, for minutes. They are started here instead, for the whole run: a wineserver
    # that stays (Debian's ends with the prefix's last process), the prefix's services, and a
    # process that opens the desktop and then waits for input that never comes, since Wine closes
    # the desktop a second after its last process has gone and the next test would open it again.
    mkdir -p "$WINEPREFIX"
    "$wineserver" -p < /dev/null > /dev/null 2>&1
    "$wine" wineboot --init < /dev/null > /dev/null 2>&1
    # Without a window manager Wine waits two seconds for every window it maps to be managed;
    # unmanaged windows are shown at once.
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f < /dev/null > /dev/null 2>&1
    # rundll32 makes a hidden window before it calls the function it is given, and so opens the
    # desktop, starting explorer.exe; the echo says the desktop is open.
    mkfifo "$folder/never"
    "$wine" cmd.exe /c "rundll32.exe user32.dll,GetDesktopWindow & echo open & set /p never=" \
        <> "$folder/never" > "$folder/desktop" 2> /dev/null &
    for _ in $(seq 600); do
        [ -s "$folder/desktop" ] && break
        sleep 0.1
    done
    [ -s "$folder/desktop" ] ||
        echo "Wine's desktop did not open within a minute: the test that opens it is held until the run ends" >&2
fi

status=0
ctest --test-dir "$build_windows" --output-on-failure --parallel "$(nproc)" "$@" || status=$?

# Each test runs a test suite's cases (tests/DiscoverTests.cmake), and passes with cases that
# skip: they are named here with their reasons, from ctest's log of the run.
awk '{ sub(/\r$/, "") }
     /: Skipped$/ { reason = ""; skipping = 1; next }
     skipping && !/^\[  SKIPPED \]/ { if (reason == "") reason = $0; next }
     /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { print "Skipped: " $4 (reason == "" ? "" : " (" reason ")"); skipping = 0 }' \
    "$build_windows/Testing/Temporary/LastTest.log"

exit "$status"
