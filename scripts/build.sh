#!/usr/bin/env bash
# Installs what Larkspur needs on Debian 12, builds the plug-in and the tests, and installs
# Larkspur.vst3 into ~/.vst3. Beside the ordinary build it makes, with Clang, a sanitizer build of
# the unit tests (<build>-sanitize) and the fuzz targets (<build>-fuzz); scripts/test.sh runs all.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LARKSPUR_BUILD_DIR:-$here/build}"

packages=(juce-modules-source cmake g++ make ninja-build pkg-config libgtest-dev libbenchmark-dev
          xvfb ardour clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"

# Only what the sanitizer build's tests need: the unit tests and the catalogue generator.
cmake -S "$here" -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLARKSPUR_SANITIZERS=ON
cmake --build "$build-sanitize" --parallel "$(nproc)" --target LarkspurTests LarkspurCatalogueGenerator

cmake -S "$here" -B "$build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLARKSPUR_BUILD_FUZZERS=ON -DLARKSPUR_BUILD_TESTS=OFF
cmake --build "$build-fuzz" --parallel "$(nproc)" --target LarkspurFuzzers

bundle="$build/Larkspur_artefacts/Release/VST3/Larkspur.vst3"
if [ -d "$bundle" ]; then
    mkdir -p "$HOME/.vst3"
    rm -rf "$HOME/.vst3/Larkspur.vst3"
    cp -R "$bundle" "$HOME/.vst3/"
fi
