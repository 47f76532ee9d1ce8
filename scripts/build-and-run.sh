#!/bin/sh
# Installs what is missing, builds in Release and runs the sample programs in batch mode,
# printing their listings.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# A fresh clone in another folder still hits the cache: paths are taken relative to here.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF
cmake --build build --target zotapro
for program in sample loops; do
  cp examples/$program.zpf build/$program.zpf
  ./build/bin/zotapro RUN build/$program.zpf
  cat build/$program.lst
done
