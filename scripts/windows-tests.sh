#!/usr/bin/env bash
# Runs the Windows build's ctest under Wine in the build's own Wine prefix:
#   scripts/windows-tests.sh BUILD_WINDOWS_DIR
# Wine makes no window at all, not even JUCE's hidden message window, without an X display: run it
# on a virtual one (scripts/with-virtual-display.sh), the prefix's first start included, so that
# every Wine process of the run shares that display.
set -euo pipefail

build_windows="$1"
wine="$(sed -n 's/^LARKSPUR_WINE:FILEPATH=//p' "$build_windows/CMakeCache.txt")"

if [ -x "$wine" ]; then
    export WINEPREFIX="$build_windows/wine-prefix" WINEDEBUG=-all
    wineserver="$(dirname "$wine")/wineserver"
    trap '"$wineserver" -k 2> /dev/null || true' EXIT
    # Made once, before the tests start side by side.
    "$wine" wineboot --init > /dev/null 2>&1
    # Without a window manager Wine waits two seconds for every window it maps to be managed;
    # unmanaged windows are shown at once.
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1
fi

ctest --test-dir "$build_windows" --output-on-failure --parallel "$(nproc)"
