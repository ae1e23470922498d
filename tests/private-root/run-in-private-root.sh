#!/bin/sh
# Runs COMMAND in a root folder of its own, a mount namespace that goes with the process:
#
#   run-in-private-root.sh ETC_FOLDER COMMAND...
#
# - The root is an empty tmpfs that holds every entry of the real root (the same folders, bound in
#   place, and the same links), so a folder made at its top, such as "/~", is made in the tmpfs and
#   goes with it; anything made further down is made where it really is.
# - Each file or folder of ETC_FOLDER is bound over the one of that name in /etc: a test's own
#   passwd names the account's home folder, its own fonts/fonts.conf the font folders.
# - No network: only a loopback interface, which is down. What the command would send elsewhere
#   never leaves the process.
# Exits 77 (skipped) where a namespace or a mount may not be made (no root, no CAP_SYS_ADMIN).
set -u
etc=$1
shift

if ! unshare --mount --net --propagation private true 2>/dev/null; then
    echo "skipped: a mount and network namespace may not be created here (needs root or CAP_SYS_ADMIN)"
    exit 77
fi

root=$(mktemp -d)
trap 'rmdir "$root"' EXIT

unshare --mount --net --propagation private sh -c '
    root=$1
    etc=$2
    shift 2

    if ! mount -t tmpfs -o mode=0755 larkspur-root "$root" 2>/dev/null; then
        echo "skipped: a tmpfs may not be mounted here"
        exit 77
    fi

    for entry in /* /.[!.]*; do
        [ -e "$entry" ] || [ -L "$entry" ] || continue
        name=${entry#/}

        if [ -L "$entry" ]; then
            ln -s "$(readlink "$entry")" "$root/$name"
        elif [ -d "$entry" ]; then
            mkdir "$root/$name" && mount --rbind "$entry" "$root/$name"
        else
            : > "$root/$name" && mount --bind "$entry" "$root/$name"
        fi || exit 1
    done

    for file in "$etc"/*; do
        mount --bind "$file" "$root/etc/${file##*/}" || exit 1
    done

    exec chroot "$root" "$@"
' sh "$root" "$etc" "$@"
