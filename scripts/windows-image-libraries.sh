#!/usr/bin/env bash
# Cross-builds the static Windows libpng and libjpeg that Debian's JUCE leaves to the project, from
# Debian's own source packages, into <folder>/{include,lib}. zlib comes from Debian's MinGW package.
# Runs once per folder: a later call finds the finished build and returns at once.
#
# Usage: scripts/windows-image-libraries.sh <folder>
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
prefix="$(mkdir -p "$1" && cd "$1" && pwd)"
done_stamp="$prefix/.built"

[ -f "$done_stamp" ] && exit 0

work="$prefix/work"
rm -rf "$work" "$prefix/include" "$prefix/lib"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts" "$work/src"

# A private list of the machine's own Debian sources as deb-src, with lists and cache of its own,
# so that the machine's apt setup stays as it is.
. /etc/os-release
sources="$work/apt/sources.list"
: > "$sources"
if [ -f /etc/apt/sources.list ]; then
    awk -v suite="$VERSION_CODENAME" '$1 == "deb" { line = $0; sub (/^deb/, "deb-src", line);
        for (i = 2; i <= NF; ++i) if ($i == suite) { print line; break } }' /etc/apt/sources.list >> "$sources"
fi
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas of the running release, turned into source stanzas.
    awk -v suite="$VERSION_CODENAME" 'BEGIN { RS = ""; ORS = "\n\n" }
        { binary = 0; release = 0; out = ""; n = split ($0, lines, "\n")
          for (i = 1; i <= n; ++i) {
              l = lines[i]; m = split (l, w, /[ \t]+/)
              if (w[1] == "Types:") { for (j = 2; j <= m; ++j) if (w[j] == "deb") binary = 1; l = "Types: deb-src" }
              if (w[1] == "Suites:") for (j = 2; j <= m; ++j) if (w[j] == suite) release = 1
              out = out l "\n"
          }
          if (binary && release) print out }' "$f" > "$work/apt/parts/$(basename "$f")"
done
[ -s "$sources" ] || [ -n "$(find "$work/apt/parts" -type f -size +0)" ] ||
    { echo "No Debian source for $VERSION_CODENAME found in the machine's apt sources" >&2; exit 1; }

apt_options=(-o "Dir::Etc::SourceList=$sources" -o "Dir::Etc::SourceParts=$work/apt/parts"
             -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
             -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")
apt-get "${apt_options[@]}" -q update
(cd "$work/src" && apt-get "${apt_options[@]}" -q source libpng1.6 libjpeg-turbo)

toolchain="$here/cmake/MinGW-w64.cmake"
jobs="$(nproc)"
configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix")
mkdir -p "$prefix/include" "$prefix/lib"

# libjpeg-turbo without its SIMD code (which needs nasm). JUCE reads the library's internals
# (jpegint.h), and includes jpeglib.h inside a namespace of its own after windows.h: jconfig.h
# must then declare boolean in that namespace too, as the same unsigned char.
jpeg_src="$(find "$work/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*')"
cmake -S "$jpeg_src" -B "$work/jpeg-build" "${configure[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
cmake --build "$work/jpeg-build" --parallel "$jobs" --target jpeg-static
cp "$work/jpeg-build/libjpeg.a" "$prefix/lib/"
cp "$jpeg_src"/{jpeglib.h,jmorecfg.h,jerror.h,jpegint.h} "$prefix/include/"
awk '/^#ifndef __RPCNDR_H__/ { skip = 1; next } skip && /^#endif/ { skip = 0; next } { print }' \
    "$work/jpeg-build/jconfig.h" > "$prefix/include/jconfig.h"

# libpng, static, against the MinGW zlib.
png_src="$(find "$work/src" -maxdepth 1 -type d -name 'libpng1.6-*')"
cmake -S "$png_src" -B "$work/png-build" "${configure[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
cmake --build "$work/png-build" --parallel "$jobs"
cmake --install "$work/png-build"

rm -rf "$work"
date -u +%FT%TZ > "$done_stamp"
