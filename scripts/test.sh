#!/bin/sh
# Installs what is missing, builds every test with AddressSanitizer and UBSan, and runs them.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# A fresh clone in another folder still hits the cache: paths are taken relative to here.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
BUILD="${BUILD_DIR:-build-test}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOTA_SANITIZE=ON -DZOTA_BENCH=ON
cmake --build "$BUILD"
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)"
