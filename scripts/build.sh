#!/usr/bin/env bash
# Installs what Larkspur needs on Debian 12, builds the plug-in and the tests, and installs
# Larkspur.vst3 into ~/.vst3. Beside the ordinary build it makes, with Clang, a sanitizer build of
# the unit tests and the fuzz targets (<build>-sanitize), and cross-builds the Windows bundle and
# its tests (build-windows); scripts/test.sh runs them all.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LARKSPUR_BUILD_DIR:-$here/build}"

# JUCE, the build tools (patch applies the project's one change to JUCE's VST3 wrapper to a copy in
# the build folder), GoogleTest and Google Benchmark; the window tests' virtual display (Xvfb),
# the atoms they need on it (xprop, in x11-utils), their pointer and keys (xdotool) and the
# screenshot (ImageMagick's import); a window manager (openbox), which decides where the focus goes
# in the test that moves it from the editor to another program's window (xmessage, in x11-utils)
# and back; Ardour, the DAW test's host; Clang with its sanitizer and fuzzer runtimes, and
# llvm-symbolizer (llvm), which names the functions in a sanitizer's report; clang-format, which
# lays out the code before each commit; DejaVu Sans, the font that the font-folder tests copy.
packages=(juce-modules-source cmake g++ make ninja-build pkg-config patch libgtest-dev libbenchmark-dev
          xvfb x11-utils xdotool imagemagick openbox ardour clang clang-format libclang-rt-14-dev llvm valgrind
          fonts-dejavu-core)
# Windows: the cross compiler with posix threads, zlib for it, Debian's source-package unpacker for
# libpng and libjpeg, and Wine to run the Windows tests.
packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev wine64)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "== Packages: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

echo "== Linux build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"

echo "== Sanitizer build (unit tests and fuzz targets)"
# One instrumented build for the unit tests and the fuzz targets, so that JUCE compiles once for
# both; only what their tests need: those, and the catalogue generator.
cmake -S "$here" -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLARKSPUR_SANITIZERS=ON -DLARKSPUR_BUILD_FUZZERS=ON
cmake --build "$build-sanitize" --parallel "$(nproc)" --target LarkspurTests LarkspurCatalogueGenerator LarkspurFuzzers

bundle="$build/Larkspur_artefacts/Release/VST3/Larkspur.vst3"
if [ -d "$bundle" ]; then
    mkdir -p "$HOME/.vst3"
    rm -rf "$HOME/.vst3/Larkspur.vst3"
    cp -R "$bundle" "$HOME/.vst3/"
fi

# --- Windows x86-64 ---------------------------------------------------------------------------------
# The same sources cross-built with MinGW-w64, in a build folder of their own beside the Linux one.
build_windows="$(dirname "$build")/build-windows"
if command -v x86_64-w64-mingw32-g++-posix > /dev/null; then
    # ccache, where the machine has it, also for the image libraries (CMake reads the launcher
    # from the environment there).
    launcher=()
    command -v ccache > /dev/null && launcher=(CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache)
    echo "== Windows build"
    env "${launcher[@]}" bash "$here/scripts/windows-image-libraries.sh" "$build_windows/image-libraries"
    cmake -S "$here" -B "$build_windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$here/cmake/MinGW-w64.cmake" \
        -DLARKSPUR_WINDOWS_LIBRARIES="$build_windows/image-libraries" "${launcher[@]/#/-D}"
    cmake --build "$build_windows" --parallel "$(nproc)"
    echo "Windows bundle: $build_windows/Larkspur_artefacts/Release/VST3/Larkspur.vst3"
else
    echo "Windows bundle not built: no MinGW-w64 cross compiler (x86_64-w64-mingw32-g++-posix)"
fi
