#!/usr/bin/env bash
# Pictures the built Larkspur.vst3's window, opened by JUCE's VST3 host on a virtual display, into
# docs/larkspur-window.png (or the file given). Build first (cmake, or scripts/build.sh).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LARKSPUR_BUILD_DIR:-$here/build}"
shot="$(realpath -m "${1:-$here/docs/larkspur-window.png}")"
mkdir -p "$(dirname "$shot")"

# The test program gives itself a home folder of its own and the build's copies of the DejaVu fonts
# (tests/support/TestMain.cpp): the picture shows a first start, and no user file is touched.
LARKSPUR_SCREENSHOT="$shot" "$here/scripts/with-virtual-display.sh" \
    "$build/tests/host/LarkspurHostTests_artefacts/Release/LarkspurHostTests" \
    --gtest_also_run_disabled_tests --gtest_filter=VST3HostEditor.DISABLED_SavesAScreenshot
echo "$shot"
