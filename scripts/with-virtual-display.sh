#!/usr/bin/env bash
# Runs a command on a new virtual X display (scripts/virtual-display.sh), as Wine and the screenshot
# need:  scripts/with-virtual-display.sh COMMAND [ARGUMENTS...]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
folder="$(mktemp -d "${TMPDIR:-/tmp}/larkspur-display.XXXXXX")"
trap '"$here/virtual-display.sh" stop "$folder"; rm -rf "$folder"' EXIT

DISPLAY="$("$here/virtual-display.sh" start "$folder")"
export DISPLAY
"$@"
