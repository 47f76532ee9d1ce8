#!/bin/sh
# Installs what is missing, builds in Release and runs the sample program in batch mode,
# printing its listing.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF
cmake --build build --target zotapro
cp examples/sample.zpf build/sample.zpf
./build/bin/zotapro RUN build/sample.zpf
cat build/sample.lst
