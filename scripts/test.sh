#!/usr/bin/env bash
# Runs every test of the builds made by scripts/build.sh: the ordinary build, the sanitizer build
# (whose tests leave out the hosts that load the bundle) and the bounded fuzz runs.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LARKSPUR_BUILD_DIR:-$here/build}"

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"

echo "== Sanitizer build (address, undefined behaviour)"
ctest --test-dir "$build-sanitize" --output-on-failure --parallel "$(nproc)"

# Each run prints libFuzzer's summary; they run one after the other so that each repeats exactly.
echo "== Bounded fuzz runs"
ctest --test-dir "$build-fuzz" --output-on-failure --verbose
