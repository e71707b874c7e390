#!/usr/bin/env bash
# Configures and builds everything into build/ (the program folder is build/bin).
#   YUVA_BUILD_DIR   another build folder
#   YUVA_BUILD_TYPE  CMake build type (RelWithDebInfo)
#   YUVA_BUILD_JOBS  parallel jobs (number of processors)
#   YUVA_BUILD_KEEP_GOING=1  build what can be built even after an error
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${YUVA_BUILD_DIR:-$root/build}
jobs=${YUVA_BUILD_JOBS:-$(nproc)}
# Let ccache reuse objects across checkouts in other folders.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${YUVA_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
extra=()
if [ "${YUVA_BUILD_KEEP_GOING:-0}" = 1 ]; then extra=(-- -k 0); fi
cmake --build "$build" -j "$jobs" "${extra[@]}"
