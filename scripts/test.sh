#!/usr/bin/env bash
# Runs every test of a build made by scripts/build.sh.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LARKSPUR_BUILD_DIR:-$here/build}"

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
