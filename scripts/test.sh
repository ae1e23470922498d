#!/usr/bin/env bash
# Runs every test of the builds made by scripts/build.sh: the ordinary build, the sanitizer build
# (whose tests leave out the hosts that load the bundle), the bounded fuzz runs, and the Windows
# build's under Wine. All run even when one fails; the exit status says whether all passed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LARKSPUR_BUILD_DIR:-$here/build}"
status=0

echo "== Linux build"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" || status=$?

echo "== Sanitizer build (address, undefined behaviour)"
ctest --test-dir "$build-sanitize" --label-exclude fuzz --output-on-failure --parallel "$(nproc)" || status=$?

# Each run prints libFuzzer's summary. They run one after the other, never beside another test;
# each starts from its own seed, count of inputs and corpus, but what it finds differs from one run
# to the next (fuzz/README.md).
echo "== Bounded fuzz runs"
ctest --test-dir "$build-sanitize" --label-regex fuzz --output-on-failure --verbose || status=$?

# --- Windows x86-64 ---------------------------------------------------------------------------------
# ctest runs the Windows programs under Wine (the build's emulator) in the build's own Wine prefix,
# on a virtual display. Without a Windows build, the Linux build's tests report the Windows tests
# skipped, with the reason.
build_windows="$(dirname "$build")/build-windows"
if [ -f "$build_windows/CTestTestfile.cmake" ]; then
    echo "== Windows build, under Wine"
    "$here/scripts/with-virtual-display.sh" "$here/scripts/windows-tests.sh" "$build_windows" || status=$?
fi

exit "$status"
