#!/usr/bin/env bash
# Installs what is missing, checks the formatting of every tracked C++ file, builds everything
# (warnings are errors) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# Formatting first: it takes seconds and names every file clang-format would change.
tools/check-format.sh
# A display-less machine: offscreen video, dummy audio, two rendering threads, and Mesa's
# shader cache kept inside the build.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
mkdir -p build/ci/mesa-shader-cache
export MESA_SHADER_CACHE_DIR="${MESA_SHADER_CACHE_DIR:-$PWD/build/ci/mesa-shader-cache}"
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci --output-on-failure -j "$(nproc)" "$@"
# The same code builds and passes with clang 14, warnings as errors.
cmake --preset clang >/dev/null
cmake --build --preset clang
ctest --preset clang --output-on-failure -j "$(nproc)" "$@"
# A few seconds of every fuzz target from its seeds, under AddressSanitizer and UBSan.
tools/fuzz.sh 5
