#!/bin/sh
# Runs the tests that the gtest filter names with LARKSPUR_SMALL_TMPFS naming a 256 KiB tmpfs,
# mounted in a mount namespace of their own, so that the mount goes with the process.
# Exits 77 (skipped) where a namespace or a mount may not be made (no root, no CAP_SYS_ADMIN).
set -u
binary=$1
filter=$2

if ! unshare --mount --propagation private true 2>/dev/null; then
    echo "skipped: a mount namespace may not be created here (needs root or CAP_SYS_ADMIN)"
    exit 77
fi

mountpoint=$(mktemp -d)
trap 'rmdir "$mountpoint"' EXIT

unshare --mount --propagation private sh -c '
    if ! mount -t tmpfs -o size=256k,mode=0700 larkspur-small "$1" 2>/dev/null; then
        echo "skipped: a tmpfs may not be mounted here"
        exit 77
    fi
    LARKSPUR_SMALL_TMPFS="$1" "$2" --gtest_filter="$3"
' sh "$mountpoint" "$binary" "$filter"
