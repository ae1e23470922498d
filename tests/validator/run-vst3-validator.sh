#!/usr/bin/env bash
# Runs Steinberg's VST3 validator, extended suite, on a built Larkspur.vst3.
#
# Usage: run-vst3-validator.sh <path to vst3-validator> <path to Larkspur.vst3> <font folder>
#
# The plug-in runs with a temporary HOME and XDG_DATA_HOME, removed afterwards, and the font folder,
# the build's copies of the DejaVu fonts, as the only one it finds (JUCE_FONT_PATH), should it draw:
# neither the user's files nor the machine's fonts reach it.
#
# Exit codes: 0 passed, 1 failed, 77 skipped because the validator is missing.
set -uo pipefail

skipCode=77

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

[ $# -eq 3 ] || fail "usage: $0 <path to vst3-validator> <path to Larkspur.vst3> <font folder>"
validator="$1"

if [ ! -x "$validator" ]; then
    echo "SKIP: no VST3 validator at '$validator' (shared/tools beside the clone; set LARKSPUR_VST3_VALIDATOR to use another)"
    exit $skipCode
fi

# The validator names the module after the bundle's folder, so it needs the folder's own name.
bundle="$(cd "$2" 2>/dev/null && pwd)" || fail "no plug-in bundle at '$2': build the Larkspur_VST3 target first"

home="$(mktemp -d "${TMPDIR:-/tmp}/larkspur-validator.XXXXXX")" || fail "cannot make a temporary folder"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" JUCE_FONT_PATH="$3"

output="$("$validator" -e "$bundle" 2>&1)"
status=$?
echo "$output"

# The validator's last word: "Result: N tests passed, M tests failed".
result="$(grep -E '^Result: [0-9]+ tests passed, [0-9]+ tests failed' <<< "$output" | tail -n 1)"
[ -n "$result" ] || fail "the validator ended without its result line (exit code $status)"
[ "$status" -eq 0 ] || fail "the validator exited with $status: $result"
grep -q ', 0 tests failed$' <<< "$result" || fail "$result"
grep -q '^Result: 0 tests passed' <<< "$result" && fail "the validator ran no test: $result"
echo "PASS: $result"
