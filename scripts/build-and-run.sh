#!/bin/sh
# Installs what is missing, builds in Release and runs the sample programs in batch mode,
# printing their listings.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF
cmake --build build --target zotapro
cp examples/longley.csv build/longley.csv
for program in sample loops longley; do
  cp examples/$program.zpf build/$program.zpf
  ./build/bin/zotapro RUN build/$program.zpf
  cat build/$program.lst
done
