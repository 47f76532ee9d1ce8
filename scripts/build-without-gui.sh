#!/bin/sh
# The program builds and runs without Qt: a Release build with the GUI module switched off,
# then one example in batch mode.
set -e
cd "$(dirname "$0")/.."
. scripts/build-env.sh
BUILD="${BUILD_DIR:-build-nogui}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_GUI=OFF -DZOTA_TESTS=OFF \
  -DZOTA_BENCH=OFF
cmake --build "$BUILD" --target zotapro
test ! -e "$BUILD/lib/zota/libzota_gui.so"
rm -rf "$BUILD/examples"
cp -r examples "$BUILD/examples"
(cd "$BUILD/examples" && ../bin/zotapro RUN sample.zpf && test -s sample.lst)
# Without the module the desktop program says so and ends with 2.
status=0
DISPLAY=:0 "$BUILD/bin/zotapro" 2>/dev/null || status=$?
test "$status" -eq 2
echo "built and ran without the GUI module"
