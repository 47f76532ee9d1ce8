#!/bin/sh
# A DO loop of 10^7 passes around COMPUTE X=X+I*0.5, run by "zotapro RUN", beside the same
# loop in R (Debian's r-base-core). Builds zotapro in Release first. Not part of the tests.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF \
  -DZOTA_BENCH=OFF >/dev/null
cmake --build build-release --target zotapro -j3 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp bench/loop_vs_r.zpf "$work/"
echo "zotapro RUN loop_vs_r.zpf:"
/usr/bin/time -f "  %e s elapsed, %M KB" ./build-release/bin/zotapro RUN "$work/loop_vs_r.zpf"
tail -n 1 "$work/loop_vs_r.lst"
if command -v Rscript >/dev/null 2>&1; then
  echo "Rscript loop_vs_r.R:"
  /usr/bin/time -f "  %e s elapsed, %M KB" Rscript bench/loop_vs_r.R
else
  echo "Rscript not found (apt-get install r-base-core)"
fi
