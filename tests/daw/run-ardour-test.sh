#!/usr/bin/env bash
# Loads a built Larkspur.vst3 into a real host, Ardour 7 running headless, and checks what the host
# sees: the factory data, the parameters, the processed level and the saved plug-in state.
#
# Usage: run-ardour-test.sh <path to Larkspur.vst3> <font folder>
#
# Everything Ardour writes (configuration, plug-in cache, sessions) goes to a temporary HOME that
# is removed afterwards, so the user's own ~/.vst3 and Ardour settings are neither read nor changed.
# The font folder, the build's copies of the DejaVu fonts, is the only one that the plug-in finds
# (JUCE_FONT_PATH), should it draw.
# Exit codes: 0 passed, 1 failed, 77 skipped because Ardour 7 is not installed.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
skipCode=77
# One Ardour run takes a few seconds; a run that goes past this limit is taken to hang. Four runs
# stay within the limit that CTest sets on the whole test.
runLimitSeconds=60

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

[ $# -eq 2 ] || fail "usage: $0 <path to Larkspur.vst3> <font folder>"
bundle="$(cd "$1" 2>/dev/null && pwd)" || fail "no plug-in bundle at '$1': build the Larkspur_VST3 target first"
compgen -G "$bundle/Contents/*-linux/Larkspur.so" > /dev/null || fail "'$bundle' holds no Contents/<arch>-linux/Larkspur.so"

if ! command -v ardour7-lua > /dev/null 2>&1; then
    echo "SKIP: Ardour 7 is not installed (no ardour7-lua on PATH); the Debian package 'ardour' provides it"
    exit $skipCode
fi

# The scanner lives in Ardour's private library folder, which it also needs for its own libraries.
ardourLibDir=""
for dir in "${ARDOUR_LIB_DIR:-}" /usr/lib/ardour7 /usr/lib64/ardour7 /usr/local/lib/ardour7; do
    if [ -n "$dir" ] && [ -x "$dir/ardour-vst3-scanner" ]; then
        ardourLibDir="$dir"
        break
    fi
done
if [ -z "$ardourLibDir" ]; then
    echo "SKIP: Ardour 7's ardour-vst3-scanner was not found (looked in /usr/lib/ardour7 and beside it)"
    exit $skipCode
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/larkspur-ardour.XXXXXX")" || fail "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_DATA_HOME="$HOME/.local/share"
export JUCE_FONT_PATH="$2"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME/.vst3" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
ln -s "$bundle" "$HOME/.vst3/Larkspur.vst3"

# Ardour's session script reads only the scanner's cache, so the bundle is scanned first.
if ! LD_LIBRARY_PATH="$ardourLibDir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
        timeout --kill-after=10 "$runLimitSeconds" \
        "$ardourLibDir/ardour-vst3-scanner" -f "$HOME/.vst3/Larkspur.vst3"; then
    fail "Ardour's VST3 scanner could not load $bundle"
fi

cacheFiles=("$XDG_CACHE_HOME"/ardour7/vst/*.v3i)
[ -f "${cacheFiles[0]}" ] || fail "the scanner wrote no plug-in cache under $XDG_CACHE_HOME/ardour7/vst"

runPhase()
{
    local phase="$1"
    shift
    echo "--- Ardour session script: $phase"
    (cd "$work" && timeout --kill-after=10 "$runLimitSeconds" \
        ardour7-lua "$here/LarkspurSession.lua" "$phase" "$@")
    local status=$?
    case $status in
        0) ;;
        124 | 137) fail "the '$phase' phase did not finish within $runLimitSeconds s" ;;
        *) fail "the '$phase' phase failed (exit code $status), see the messages above" ;;
    esac
}

runPhase create "${cacheFiles[0]}" "$work/session"
runPhase reload "$work/session" larkspur-daw
runPhase reload "$work/session" larkspur-chunk-only

echo "PASS: Ardour loaded, ran, saved and restored Larkspur"
